// The whole tutorial in the real window by keyboard alone, on the fixture content: Main.qml over
// the app's screens from a fresh install, Enter through the menu's dialogues (Escape only asks
// whether to skip), the tutorial round answered with 1/2/3 and Enter past its dialogues and
// hands, the round's end, back in the menu through the dialogues after the round to the end.
// Offscreen at a phone and a desktop size, failing on any QML warning; a screenshot of every
// dialogue under <build>/screenshots (tutorial_<size>_<what>.png).
#include "content/test_startup_support.h"

#include "engagement/tutorialmanager.h"
#include "menu/menuscreencontroller.h"
#include "platform/audio.h"
#include "quiz/gamecontroller.h"

#include "qmlharness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <ostream>

namespace gv::test {
namespace {

struct Size {
    int width, height;
    const char* name;
};

// Failure messages name the case ("phone 390x844"), not its bytes.
void PrintTo(const Size& c, std::ostream* os) { *os << c.name << ' ' << c.width << 'x' << c.height; }

class TutorialView : public ::testing::TestWithParam<Size> {
protected:
    RecordingAudio sound;
    ScopedAudio useSound{&sound};
    AppFolders folders;
    AppRun app{folders};
    QmlHarness qml;

    TutorialManager* Tut() const { return TutorialManager::Instance(); }
    TutorialChild* Shown() const { return Tut() ? Tut()->ShownDialogue() : nullptr; }
    int ShownStep() const { return Shown() ? Shown()->myStep : -1; }
    bool ShownInGame() const { return Shown() && Shown()->isGame; }
    GameController* Game() const
    {
        return qobject_cast<GameController*>(app.screens.controller(QStringLiteral("GameController")));
    }
    QQuickItem* Item(const char* name) const { return qobject_cast<QQuickItem*>(qml.Find(QLatin1String(name))); }
    bool Visible(const char* name) const
    {
        QQuickItem* item = Item(name);
        return item && item->isVisible();
    }

    // Frames of the app with the window's events in between.
    void Frames(double seconds)
    {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) {
            app.frames.Step();
            qml.Settle(1);
        }
    }
    bool FramesUntil(const std::function<bool()>& done, double seconds)
    {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) {
            if (done())
                return true;
            app.frames.Step();
            qml.Settle(1);
        }
        return done();
    }
    void Key(int key)
    {
        QTest::keyClick(qml.Window(), static_cast<Qt::Key>(key));
        Frames(0.1);
    }
    // A screenshot of what shows now, once the dialogue's pop-in is over.
    void Shot(const QString& what)
    {
        Frames(0.4); // the dimmer's fade runs on the app's frames
        qml.WaitForShown(QStringLiteral("tutorialDialogue"), 2000);
        qml.Settle(120);
        EXPECT_TRUE(qml.Warnings().isEmpty()) << what.toStdString() << ": " << qml.WarningsText().toStdString();
        EXPECT_FALSE(qml.SaveScreenshot(QStringLiteral("tutorial_%1_%2.png").arg(QLatin1String(GetParam().name), what)).isEmpty());
    }
    // The tutorial dialogue of `step` shows in the window.
    void ExpectDialogue(int step, bool inGame, const char* layer)
    {
        ASSERT_EQ(ShownStep(), step);
        ASSERT_EQ(ShownInGame(), inGame);
        ASSERT_TRUE(qml.WaitFor([this, layer] { return Visible(layer) && Visible("tutorialDialogue"); }, 3000))
            << "step " << step;
        QQuickItem* focused = qml.Window()->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        bool inLayer = false;
        for (QQuickItem* i = focused; i; i = i->parentItem())
            inLayer = inLayer || i == Item(layer);
        EXPECT_TRUE(inLayer) << "the keys go to the dialogue at step " << step;
    }
};

TEST_P(TutorialView, TheWholeTutorialByKeyboard)
{
    ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/Genuvo/app/Main.qml")))) << qml.WarningsText().toStdString();
    qml.Window()->resize(GetParam().width, GetParam().height);
    qml.Window()->requestActivate();
    ASSERT_GE(app.StartToMenu(), 0);
    ASSERT_TRUE(FramesUntil([this] { return ShownStep() == 0; }, 2.0));

    // The menu before the round; Escape asks and Enter keeps the tutorial going.
    for (int step = 0; step <= 3; ++step) {
        ExpectDialogue(step, false, "menuTutorialLayer");
        Shot(QStringLiteral("menu%1").arg(step));
        if (step == 1) {
            Key(Qt::Key_Escape);
            EXPECT_TRUE(Tut()->SkipQuestionOpen());
            EXPECT_TRUE(Visible("tutorialSkipConfirm"));
            Shot(QStringLiteral("skip_question"));
            Key(Qt::Key_Return);
            EXPECT_FALSE(Tut()->SkipQuestionOpen());
            ASSERT_EQ(ShownStep(), 1);
        }
        Key(Qt::Key_Return);
    }
    ASSERT_TRUE(FramesUntil([this] { return Game() && ShownStep() == 0 && ShownInGame(); }, 5.0));

    // The round: its first dialogue, the hands at the article buttons, the right answer's
    // dialogue with the hand at the next button, the rule with "Zeitung", the round's end.
    GameController* game = Game();
    ExpectDialogue(0, true, "gameTutorialLayer");
    Shot(QStringLiteral("game0_word"));
    Key(Qt::Key_Return);
    ASSERT_FALSE(ShownInGame());
    EXPECT_TRUE(Visible("tutorialHandArticle0") && Visible("tutorialHandArticle1") && Visible("tutorialHandArticle2"));
    Shot(QStringLiteral("game_hands_articles"));
    QStringList seen;
    bool triedKeyBehindDialogue = false;
    for (int guard = 0; guard < 80 && !game->IsRoundEnded(); ++guard) {
        if (ShownInGame()) {
            const int step = ShownStep();
            ExpectDialogue(step, true, "gameTutorialLayer");
            if (!seen.contains(QString::number(step))) {
                seen << QString::number(step);
                Shot(QStringLiteral("game%1").arg(step));
            }
            if (!triedKeyBehindDialogue) {
                // The round behind the dialogue takes no answer.
                triedKeyBehindDialogue = true;
                const int right = game->PlayerRight();
                Key(Qt::Key_1 + game->CurrentWord().genus);
                EXPECT_EQ(game->PlayerRight(), right);
                ASSERT_EQ(ShownStep(), step);
            }
            Key(Qt::Key_Return);
            ASSERT_FALSE(ShownInGame());
            if (step == 1) {
                EXPECT_TRUE(Visible("tutorialHandNext"));
                Shot(QStringLiteral("game_hand_next"));
            }
            continue;
        }
        if (game->ShowNextWordButton()->Interactable())
            Key(Qt::Key_Return);
        else
            Key(Qt::Key_1 + game->CurrentWord().genus);
    }
    ASSERT_TRUE(game->IsRoundEnded());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    ASSERT_TRUE(FramesUntil([this] { return ShownStep() == 3 && ShownInGame(); }, 30.0));
    ExpectDialogue(3, true, "gameTutorialLayer");
    Shot(QStringLiteral("game3_roundover"));
    Key(Qt::Key_Return);
    ASSERT_FALSE(ShownInGame());
    Frames(0.3);
    Key(Qt::Key_Escape); // the round-over screen's way to the menu

    // Back in the menu: the dialogues after the round, the first once the crown has landed.
    for (int step = 5; step <= 9; ++step) {
        ASSERT_TRUE(FramesUntil([this, step] { return ShownStep() == step && !ShownInGame(); }, 8.0)) << step;
        Frames(0.3);
        ExpectDialogue(step, false, "menuTutorialLayer");
        Shot(QStringLiteral("menu%1").arg(step));
        Key(Qt::Key_Return);
    }
    Frames(0.5);
    EXPECT_EQ(PlayerPrefsService::Instance()->GetTutorialStep(), TutorialManager::completedStep);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_FALSE(Visible("menuTutorialLayer"));
    qml.Settle(200);
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
    qml.SaveScreenshot(QStringLiteral("tutorial_%1_done.png").arg(QLatin1String(GetParam().name)));
}

// The item drawn on top at a point of the window: of the visible items that draw something there,
// the one painted last (children in z order over their parent).
QQuickItem* TopmostAt(QQuickItem* item, QPointF scenePoint)
{
    if (!item->isVisible() || item->opacity() <= 0.0)
        return nullptr;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (QQuickItem* hit = TopmostAt(*it, scenePoint))
            return hit;
    if ((item->flags() & QQuickItem::ItemHasContents) && item->contains(item->mapFromScene(scenePoint)))
        return item;
    return nullptr;
}

bool Within(QQuickItem* item, const QString& objectName)
{
    for (; item; item = item->parentItem())
        if (item->objectName() == objectName)
            return true;
    return false;
}

// A side panel open in the menu while a tutorial step shows: the step's dialogue stays on top
// (drawn above the panel and taking the keys), before the round (the tutorial's own background)
// and after it (the menu's dimmer).
class TutorialOverSidePanel : public TutorialView {
protected:
    void Check(int storedStep, const char* name)
    {
        folders.prefs.SetInt(QStringLiteral("tutorialStep"), storedStep);
        if (storedStep > 4)
            folders.prefs.SetInt(QStringLiteral("tutorialGameDone"), 1);
        ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/Genuvo/app/Main.qml")))) << qml.WarningsText().toStdString();
        qml.Window()->resize(GetParam().width, GetParam().height);
        qml.Window()->requestActivate();
        ASSERT_GE(app.StartToMenu(), 0);
        ASSERT_TRUE(FramesUntil([&] { return ShownStep() == storedStep; }, 4.0));
        auto* menu = qobject_cast<MenuScreenController*>(app.screens.controller(QStringLiteral("MenuScreenController")));
        ASSERT_NE(menu, nullptr);
        menu->ToggleSettingsPanel();
        Frames(0.5);
        ASSERT_TRUE(menu->SettingsOpen());
        QQuickItem* panel = Item("settingsPanel");
        QQuickItem* next = Item("tutorialNext");
        ASSERT_TRUE(panel && next);
        ASSERT_TRUE(panel->isVisible());
        ASSERT_TRUE(qml.WaitForShown(QStringLiteral("tutorialDialogue"), 2000));
        const QPointF centre = next->mapToScene(QPointF(next->width() / 2, next->height() / 2));
        QQuickItem* top = TopmostAt(qml.Window()->contentItem(), centre);
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(Within(top, QStringLiteral("tutorialDialogue")))
            << "on top: " << top->metaObject()->className() << " " << top->objectName().toStdString();
        // Dimmed between the panel and the dialogue.
        QQuickItem* background = Item("tutorialBackground");
        ASSERT_NE(background, nullptr);
        EXPECT_TRUE(qml.WaitFor([background] { return background->opacity() > 0.2; }, 2000)) << background->opacity();
        qml.Settle(120);
        EXPECT_FALSE(qml.SaveScreenshot(QStringLiteral("tutorial_%1_over_side_panel_%2.png")
                                            .arg(QLatin1String(GetParam().name), QLatin1String(name)))
                         .isEmpty());
        // The keys go to the dialogue: Enter takes the tutorial on.
        Key(Qt::Key_Return);
        Frames(0.2);
        EXPECT_NE(ShownStep(), storedStep);
        EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
    }
};

TEST_P(TutorialOverSidePanel, BeforeTheRound) { Check(0, "before_round"); }
TEST_P(TutorialOverSidePanel, AfterTheRound) { Check(6, "after_round"); }

INSTANTIATE_TEST_SUITE_P(Sizes, TutorialView,
                         ::testing::Values(Size{390, 844, "phone"}, Size{1920, 1080, "desktop"}),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Sizes, TutorialOverSidePanel,
                         ::testing::Values(Size{390, 844, "phone"}, Size{1920, 1080, "desktop"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gv::test
