// QR codes of share links: the symbol libqrencode makes for a known link (version and size at
// error correction level M), its three finder patterns, the rendering (square, black and white,
// quiet zone), texts no version holds, and the view's item.
#include "ownlessons/qrcode.h"
#include "ownlessons/sharecode.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace gv;

namespace {

const QString kEssen = QStringLiteral("ZXNzZW4sMTkwLDM0MzcsNTc1NCwxMTEyNSw2OTc3MCw0NzgwMSwxNDYzNCwxODA3MCwyNDY4Mw==");

TEST(QrCode, AShareLinkGetsTheSmallestVersionThatHoldsIt)
{
    struct Case {
        const char* name;
        QString text;
        int version;
    };
    const std::vector<Case> cases = {
        {"web link of essen", Utility::WebLink(ShareSettings{}.sharePageAddress, kEssen), 6},
        {"app link of essen", Utility::AppLink(kEssen), 6},
        {"a short word", QStringLiteral("genuvo"), 1},
    };
    for (const Case& c : cases) {
        const QrSymbol s = QrSymbol::Encode(c.text);
        EXPECT_EQ(s.version, c.version) << c.name;
        EXPECT_EQ(s.size, 17 + 4 * c.version) << c.name;
        EXPECT_EQ(s.modules.size(), s.size * s.size) << c.name;
    }
}

TEST(QrCode, TheSymbolHasItsThreeFinderPatterns)
{
    const QrSymbol s = QrSymbol::Encode(Utility::WebLink(ShareSettings{}.sharePageAddress, kEssen));
    ASSERT_FALSE(s.IsEmpty());
    const int n = s.size;
    // Top left, top right, bottom left: a dark ring of 7, a light ring, a dark 3x3 centre.
    for (auto [ox, oy] : {std::pair{0, 0}, std::pair{n - 7, 0}, std::pair{0, n - 7}}) {
        for (int i = 0; i < 7; ++i) {
            EXPECT_TRUE(s.Dark(ox + i, oy)) << ox << "," << oy;
            EXPECT_TRUE(s.Dark(ox + i, oy + 6));
            EXPECT_TRUE(s.Dark(ox, oy + i));
            EXPECT_TRUE(s.Dark(ox + 6, oy + i));
        }
        EXPECT_FALSE(s.Dark(ox + 1, oy + 1));
        EXPECT_TRUE(s.Dark(ox + 3, oy + 3));
    }
    EXPECT_FALSE(s.Dark(-1, 0));
    EXPECT_FALSE(s.Dark(n, 0));
}

TEST(QrCode, RenderingIsASquareWithWholeModulesAndAQuietZone)
{
    const QrSymbol s = QrSymbol::Encode(Utility::WebLink(ShareSettings{}.sharePageAddress, kEssen));
    for (int pixels : {49, 200, 328, 1000}) {
        const QImage image = s.Render(pixels);
        ASSERT_FALSE(image.isNull()) << pixels;
        EXPECT_EQ(image.width(), image.height()) << pixels;
        EXPECT_GE(image.width(), pixels);
        const int scale = std::max(1, pixels / (s.size + 2 * QrSymbol::quietZone));
        const int offset = (image.width() - (s.size + 8) * scale) / 2 + 4 * scale;
        // The corner is light (quiet zone), the first module dark, the module inside light.
        EXPECT_EQ(qGray(image.pixel(0, 0)), 255) << pixels;
        EXPECT_EQ(qGray(image.pixel(offset, offset)), 0) << pixels;
        EXPECT_EQ(qGray(image.pixel(offset + scale * 1 + scale / 2, offset + scale * 1 + scale / 2)), 255) << pixels;
        EXPECT_EQ(qGray(image.pixel(offset + scale * 3 + scale / 2, offset + scale * 3 + scale / 2)), 0) << pixels;
        EXPECT_EQ(qGray(image.pixel(offset - 1, offset)), 255) << pixels;
    }
}

TEST(QrCode, TextsNoVersionHoldsGiveNothingToDraw)
{
    EXPECT_TRUE(QrSymbol::Encode(QString()).IsEmpty());
    EXPECT_TRUE(QrSymbol::Encode(QString(5000, QLatin1Char('x'))).IsEmpty());
    EXPECT_TRUE(QrSymbol::Encode(QString()).Render(300).isNull());
    // The longest share link (30 characters of name, 20 ids of seven digits) still fits.
    QList<int32_t> ids;
    for (int i = 0; i < 20; ++i)
        ids << 1000000 + i;
    const QString longest = Utility::WebLink(ShareSettings{}.sharePageAddress,
                                             Utility::EncodeUserLessonToBase64(QString(30, QChar(0x00FC)), ids));
    EXPECT_FALSE(QrSymbol::Encode(longest).IsEmpty());
}

TEST(QrCode, TheViewsItemFollowsItsText)
{
    QrCodeItem item;
    EXPECT_EQ(item.Version(), 0);
    item.SetText(Utility::WebLink(ShareSettings{}.sharePageAddress, kEssen));
    EXPECT_EQ(item.Version(), 6);
    EXPECT_EQ(item.Modules(), 41);
    item.SetText(QString());
    EXPECT_EQ(item.Modules(), 0);
}

} // namespace
