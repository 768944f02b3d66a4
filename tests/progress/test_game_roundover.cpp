// A whole round in the quiz screen's view, from the keyboard and the mouse, ending on the
// round-over screen: a wrong answer taken back with a heart from the top bar, the round played to
// its end, the round-over screen with its crown, bar and ways on, and Enter on the focused way.
// Offscreen at a phone and a desktop size, failing on any QML warning, with screenshots.
#include "roundover_support.h"

#include "qmlharness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <ostream>

namespace gv {
namespace {

struct Size {
    int width, height;
    const char* name;
};
// Failure messages name the size instead of printing its bytes.
void PrintTo(const Size& s, std::ostream* os) { *os << s.name << " " << s.width << "x" << s.height; }

const char* const kGameView = GAME_VIEW_URL;

class GameRoundOver : public test::RoundOverRound, public ::testing::WithParamInterface<Size> {
protected:
    void TearDown() override
    {
        if (qml) {
            EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
        }
        qml.reset();
        RoundOverRound::TearDown();
    }
    void Run(double seconds)
    {
        for (double t = 0; t < seconds; t += m->frames.FrameTime()) {
            m->frames.Step();
            qml->Settle(1);
        }
        qml->Settle(30);
    }
    void Key(Qt::Key key)
    {
        QTest::keyClick(qml->Window(), key);
        Run(0.1);
    }
    QQuickItem* Item(const char* name) const { return qobject_cast<QQuickItem*>(qml->Find(name)); }
    bool Shows(const char* name) const
    {
        QQuickItem* item = Item(name);
        return item && item->isVisible() && item->opacity() > 0;
    }
    bool FocusOn(const char* name) const
    {
        QQuickItem* item = Item(name);
        return item && item->hasActiveFocus();
    }
    void Click(const char* name)
    {
        QQuickItem* item = Item(name);
        ASSERT_NE(item, nullptr) << name;
        QTest::mouseClick(qml->Window(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        Run(0.1);
    }
    QString Shot(const char* what)
    {
        EXPECT_TRUE(qml->WaitForStill()) << what << ": the views' own pop-ins run on the wall clock and end";
        return qml->SaveScreenshot(QStringLiteral("game_roundover_%1_%2.png").arg(GetParam().name, what));
    }
    static Qt::Key DigitFor(int button) { return static_cast<Qt::Key>(Qt::Key_1 + button); }

    std::unique_ptr<test::QmlHarness> qml;
};

TEST_P(GameRoundOver, ARoundEndsOnTheRoundOverScreen)
{
    m->prefs->SetHeart(3);
    ASSERT_TRUE(SetupLesson(105)); // Natur 1: a next lesson follows
    StartRound();
    const Size size = GetParam();
    qml = std::make_unique<test::QmlHarness>(QSize(size.width, size.height));
    ASSERT_TRUE(qml->Load(QUrl(QString::fromLatin1(kGameView)),
                          {{"game", QVariant::fromValue(game)}, {"roundOver", QVariant::fromValue(roundOver)},
                           {"hearts", QVariant::fromValue(hearts)}}))
        << qml->WarningsText().toStdString();
    qml->Window()->requestActivate();
    Run(0.2);
    EXPECT_TRUE(Shows("heartControl"));
    EXPECT_EQ(qml->Find("roundEndPanel"), nullptr) << "the round-over screen replaces the round's end panel";

    // A wrong answer, taken back with a heart from the top bar.
    Key(DigitFor(WrongButton()));
    EXPECT_EQ(game->playerWrong, 1);
    Click("heartControl");
    Run(0.4);
    ASSERT_TRUE(hearts->Spend()->IsOpen());
    EXPECT_TRUE(Shows("spendHeartDialogue"));
    EXPECT_FALSE(game->ClockRunning());
    Shot("spend");
    Key(Qt::Key_Return); // the focused "Herz einsetzen"
    Run(0.4);
    EXPECT_EQ(game->playerWrong, 0);
    EXPECT_EQ(m->prefs->GetHeart(), 2);
    EXPECT_EQ(hearts->Face(), 2);

    // The rest of the round from the keyboard.
    for (int guard = 0; guard < 100 && !game->isRoundEnded; ++guard) {
        if (!game->isPausedBetweenWords)
            Key(DigitFor(RightButton()));
        Key(Qt::Key_Return);
    }
    ASSERT_TRUE(game->isRoundEnded);
    EXPECT_EQ(roundOver->Grade(), 2) << "the heart took the only wrong answer back";
    Run(0.5);
    EXPECT_TRUE(Shows("roundOverPanel"));
    EXPECT_TRUE(FocusOn("nextLessonButton"));
    Run(2.5);
    EXPECT_EQ(roundOver->LevelText()->Text(), "Level 1");
    EXPECT_GT(roundOver->BackgroundAlpha(), 0.999) << "the paper covers the finished round";
    Shot("round_over");

    // Enter takes the focused way on.
    EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
    m->loadedScreens.clear();
    QTest::keyClick(qml->Window(), Qt::Key_Return);
    EXPECT_EQ(m->loadedScreens, QStringList{"Game"});
    qml->ClearWarnings(); // the screen change ends the round's objects under this test's view
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameRoundOver, ::testing::Values(Size{390, 844, "phone"}, Size{1920, 1080, "desktop"}),
                         [](const ::testing::TestParamInfo<Size>& info) { return std::string(info.param.name); });

} // namespace
} // namespace gv
