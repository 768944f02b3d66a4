// The shipped faces (data/fonts, cut down by tools/subset-fonts) draw every character the shipped
// texts and content use in the scripts they keep, so no word of the dictionary or line of the
// interface falls back to another font.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRawFont>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString sourceDir() { return qEnvironmentVariable("GENUVO_TEST_SOURCE_DIR"); }

// The ranges the faces keep, as tools/subset-fonts names them (symbols beyond the arrows and
// mathematical operators, such as dingbats, come from the system's fonts, as before the cut).
bool kept(char32_t c)
{
    struct Range { char32_t from, to; };
    static const Range ranges[] = {{0x20, 0x7e}, {0xa0, 0x36f}, {0x370, 0x3ff}, {0x1d00, 0x1dbf},
                                   {0x1e00, 0x1eff}, {0x2000, 0x206f}, {0x2070, 0x209f}, {0x20a0, 0x20cf},
                                   {0x2190, 0x22ff}};
    for (const Range& r : ranges)
        if (c >= r.from && c <= r.to)
            return true;
    return false;
}

// Every character (in the kept ranges) of the content tables, the texts and the views and code.
QSet<char32_t> shownCharacters()
{
    QSet<char32_t> chars;
    const struct { const char* folder; QStringList patterns; } places[] = {
        {"data/content", {"*.tsv"}}, {"data/text", {"*"}}, {"src", {"*.qml", "*.cpp", "*.h"}}};
    for (const auto& place : places) {
        QDirIterator it(QDir(sourceDir()).filePath(QString::fromLatin1(place.folder)), place.patterns, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            for (char32_t c : QString::fromUtf8(f.readAll()).toUcs4())
                if (kept(c))
                    chars.insert(c);
        }
    }
    return chars;
}

TEST(ShippedFonts, EveryFaceDrawsEveryCharacterTheTextsAndContentUse)
{
    const QSet<char32_t> chars = shownCharacters();
    // The content alone has umlauts, sharp s, phonetic symbols and typographic quotes.
    for (char32_t c : {U'ä', U'ß', U'ẞ', U'ə', U'„', U'“', U'–'})
        EXPECT_TRUE(chars.contains(c)) << "U+" << std::hex << unsigned(c) << " not found in the texts";
    const QString fonts = QDir(sourceDir()).filePath(QStringLiteral("data/fonts"));
    const QStringList faces = QDir(fonts).entryList({QStringLiteral("*.otf")}, QDir::Files);
    ASSERT_EQ(faces.size(), 5) << fonts.toStdString();
    for (const QString& face : faces) {
        SCOPED_TRACE(face.toStdString());
        const QRawFont font(QDir(fonts).filePath(face), 16);
        ASSERT_TRUE(font.isValid());
        EXPECT_TRUE(font.familyName().startsWith(QStringLiteral("Inter"))) << font.familyName().toStdString();
        QString missing;
        for (char32_t c : chars)
            if (!font.supportsCharacter(uint(c)))
                missing += QString::fromUcs4(&c, 1) + QStringLiteral(" (U+%1) ").arg(uint(c), 4, 16, QLatin1Char('0'));
        EXPECT_TRUE(missing.isEmpty()) << "missing: " << missing.toStdString();
    }
}

} // namespace
