// The article displays in QML: a view bound to their elements shows the word and colour after a
// Setup and follows every later change (the properties notify), hides the ArticleConfig with its
// object, and loads without a QML warning. Screenshots at the smallest and a large window.
#include "platform/engine.h"
#include "qmlharness.h"
#include "records/article.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QQuickItem>
#include <QUrl>

namespace {

using gv::Casus;

QUrl Probe()
{
    return QUrl::fromLocalFile(QStringLiteral(GENUVO_SOURCE_DIR) + QStringLiteral("/tests/records/qml/ArticleProbe.qml"));
}

class ArticleView : public ::testing::TestWithParam<QSize> {
protected:
    gv::Engine engine;
    gv::SteppedDriver frames{engine, 0.1};
};

TEST_P(ArticleView, BindsToTheDisplaysAndFollowsTheirChanges)
{
    const QSize size = GetParam();
    auto* handler = new gv::ArticleHandler;
    auto* article = new gv::Article;
    auto* config = new gv::ArticleConfig;
    const struct {
        const char* name;
        Casus casus;
        bool plural;
    } panels[] = {{"akkusativSingular", Casus::akkusativ, false}, {"akkusativPlural", Casus::akkusativ, true},
                  {"dativSingular", Casus::dativ, false},         {"dativPlural", Casus::dativ, true},
                  {"genitivSingular", Casus::genitiv, false},     {"genitivPlural", Casus::genitiv, true}};
    QVariantMap properties{{"article", QVariant::fromValue(article)}, {"config", QVariant::fromValue(config)}};
    std::vector<gv::ArticleConfigCasus*> cells;
    for (const auto& p : panels) {
        cells.push_back(new gv::ArticleConfigCasus(p.casus, p.plural));
        properties.insert(QString::fromLatin1(p.name), QVariant::fromValue(cells.back()));
    }
    article->Setup(2, false);
    config->SetupArticle(1);
    for (auto* c : cells)
        c->SetupArticle(2); // das Kind
    frames.Step();

    gv::test::QmlHarness qml(size);
    ASSERT_TRUE(qml.Load(Probe(), properties)) << qml.WarningsText().toStdString();
    ASSERT_TRUE(qml.WaitForFrame());
    QObject* word = qml.Find(QStringLiteral("articleWord"));
    QObject* shape = qml.Find(QStringLiteral("articleShape"));
    QObject* configRow = qml.Find(QStringLiteral("configRow"));
    ASSERT_TRUE(word && shape && configRow);
    EXPECT_EQ(word->property("text").toString(), "das");
    EXPECT_EQ(shape->property("color").value<QColor>(), handler->das);
    EXPECT_TRUE(configRow->property("visible").toBool());
    qml.SaveScreenshot(QStringLiteral("records/article_displays_%1x%2.png").arg(size.width()).arg(size.height()));

    // Later changes reach the bound view.
    article->Setup(0, true, Casus::dativ);
    config->ClearArticle();
    for (auto* c : cells)
        c->SetupArticle(0); // der Hund: den, die, dem, den, des, der
    frames.Step();
    ASSERT_TRUE(qml.WaitForFrame());
    EXPECT_EQ(word->property("text").toString(), "den");
    EXPECT_EQ(shape->property("color").value<QColor>(), handler->den);
    EXPECT_FALSE(configRow->property("visible").toBool());
    qml.SaveScreenshot(QStringLiteral("records/article_displays_masculine_%1x%2.png").arg(size.width()).arg(size.height()));
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArticleView, ::testing::Values(QSize(340, 640), QSize(1920, 1080)),
                         [](const auto& info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });

} // namespace
