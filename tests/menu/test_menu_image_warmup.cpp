// The pictures the window decodes in the background while the loading screen works
// (MenuImageWarmup.qml) are the ones the menu's first frame asks for, under the same cache key
// (file, decoded size, fill mode): a picture of the menu that the warm-up misses, or asks for at
// another size or fill mode, is decoded on the main thread while the menu is built; so are Tovik's
// layers in the tutorial's dialogue, which a new learner's first menu shows. At the smallest and a
// desktop window, with screenshots; every QML warning fails the test.
#include "menu_support.h"

#include "qmlharness.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <algorithm>
#include <functional>
#include <ostream>

namespace gv {
namespace {

struct Size {
    int width, height;
    const char* name;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.name << ' ' << s.width << 'x' << s.height; }

// "file WxH fill" of every image under `item` that asks for a picture of the app's images.
QStringList Pictures(QQuickItem* item, bool tovik = false)
{
    QStringList out;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
        const QString source = i->property("source").toUrl().toString();
        if (i->inherits("QQuickImage") && source.startsWith(QLatin1String("qrc:/Genuvo/images/"))
            && (tovik || !source.contains(QLatin1String("/tovik")))) {
            const QSize size = i->property("sourceSize").toSize();
            out << QStringLiteral("%1 %2x%3 fill %4")
                       .arg(source.mid(19))
                       .arg(size.width())
                       .arg(size.height())
                       .arg(i->property("fillMode").toInt());
        }
        for (QQuickItem* child : i->childItems())
            walk(child);
    };
    walk(item);
    out.removeDuplicates();
    out.sort();
    return out;
}

class MenuImageWarmup : public ::testing::TestWithParam<Size> {};

TEST_P(MenuImageWarmup, CoversEveryPictureOfTheMenusFirstFrame)
{
    const Size size = GetParam();
    QStringList warmed;
    {
        test::QmlHarness qml(QSize(size.width, size.height));
        ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/Genuvo/menu/MenuImageWarmup.qml")))) << qml.WarningsText().toStdString();
        auto* root = qobject_cast<QQuickItem*>(qml.Root());
        ASSERT_NE(root, nullptr);
        // Every picture of the list exists and decodes (a misspelt file would warm nothing).
        const auto allReady = [&] {
            int ready = 0, images = 0;
            for (QQuickItem* child : root->childItems()) {
                if (!child->inherits("QQuickImage"))
                    continue;
                ++images;
                ready += child->property("status").toInt() == 1 ? 1 : 0; // Image.Ready
            }
            return images > 0 && ready == images;
        };
        EXPECT_TRUE(qml.WaitFor(allReady, 5000));
        warmed = Pictures(root, true);
        EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
    }
    ASSERT_FALSE(warmed.isEmpty());

    test::MenuFixture f;
    f.Open();
    QStringList shown;
    {
        test::QmlHarness qml(QSize(size.width, size.height));
        ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/Genuvo/menu/MenuView.qml")), {{"menu", QVariant::fromValue(f.menu)}}))
            << qml.WarningsText().toStdString();
        for (int i = 0; i < 6; ++i) {
            f.m->frames.Step();
            qml.Settle(1);
        }
        qml.Settle(30);
        shown = Pictures(qobject_cast<QQuickItem*>(qml.Root()));
        EXPECT_FALSE(qml.SaveScreenshot(QStringLiteral("menu_warmup_%1.png").arg(QString::fromLatin1(size.name))).isEmpty());
        EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The menu shows book covers and the top bar's icons at least: the walk found its images.
    ASSERT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](const QString& p) { return p.startsWith(QLatin1String("book-")); }))
        << shown.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](const QString& p) { return p.startsWith(QLatin1String("icon-")); }));
    for (const QString& picture : shown)
        EXPECT_TRUE(warmed.contains(picture)) << picture.toStdString() << " is not warmed; the warm-up has:\n"
                                              << warmed.join(QLatin1Char('\n')).toStdString();

    // Tovik as the tutorial's dialogue draws him (52 wide in a narrow dialogue, else 64): every
    // layer under the key the warm-up asked for.
    for (const int width : {52, 64}) {
        SCOPED_TRACE(width);
        test::QmlHarness qml(QSize(size.width, size.height));
        ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/Genuvo/app/Tovik.qml")), {{"mascotWidth", width}}))
            << qml.WarningsText().toStdString();
        const QStringList tovik = Pictures(qobject_cast<QQuickItem*>(qml.Root()), true);
        EXPECT_EQ(tovik.size(), 4) << tovik.join(QLatin1Char('\n')).toStdString();
        for (const QString& picture : tovik)
            EXPECT_TRUE(warmed.contains(picture)) << picture.toStdString() << " is not warmed";
        EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuImageWarmup,
                         ::testing::Values(Size{340, 640, "smallest"}, Size{1280, 800, "desktop"}),
                         [](const ::testing::TestParamInfo<Size>& info) { return std::string(info.param.name); });

} // namespace
} // namespace gv
