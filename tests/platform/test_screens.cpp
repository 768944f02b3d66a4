// Screens: single-mode switches with survivors, background loads with progress, the load event.
#include "platform/engine.h"
#include "platform/gameobject.h"
#include "platform/log.h"
#include "platform/screens.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QStringList>

namespace {

using gv::Engine;
using gv::ScreenManager;
using LoadMode = ScreenManager::LoadMode;

// Controller writes through this pointer without a null check, so one can only be constructed
// after SetUp has pointed it at the fixture's list.
QStringList* g_events = nullptr;

// A controller that records its lifecycle.
class Controller : public gv::GameObject, public gv::SingleInstance<Controller> {
public:
    Controller(QObject* parent, QString name, bool survive = false)
        : GameObject(parent), name_(std::move(name)), survive_(survive)
    {
        // Survival is chosen during construction, so the object is already marked when any later
        // load decides what to destroy.
        if (survive_)
            DontDestroyOnLoad();
        *g_events << name_ + " created";
    }
    void Start() override { *g_events << name_ + " start"; }
    void OnDestroy() override { *g_events << name_ + " destroy"; }
    QString name_;
    bool survive_;
};

// Records no events. As a second single-instance type it lets a test ask for the menu's second
// part without disturbing Controller::Instance().
class Other : public gv::GameObject, public gv::SingleInstance<Other> {
public:
    using GameObject::GameObject;
};

// Counts before it waits, so the counter equals the number of times the routine has run, including
// the run inside StartRoutine. The int must outlive every frame that resumes the routine.
gv::Routine Forever(int* steps)
{
    for (;;) {
        ++*steps;
        co_await gv::NextFrame{};
    }
}

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_events = &events;
        // One survivor and one ordinary object in the same screen, so a Single load has to treat
        // them differently.
        screens.Register("Persistant", [](gv::Screen& s) {
            s.Expose("DatabaseManager", new Controller(s.Root(), "db", true));
            new Controller(s.Root(), "loadingPanel");
        });
        // Four separate build steps: a background load runs one per frame, so each frame adds 0.25
        // to its progress. The address at the end is what ViewUrl() gives once this screen is
        // active.
        screens.Register("MenuScreen", {
            [](gv::Screen& s) { s.Expose("MenuScreenController", new Controller(s.Root(), "menu")); },
            [](gv::Screen& s) { new Other(s.Root(), "Tutorial"); },
            [](gv::Screen& s) { new Controller(s.Root(), "menuPart3"); },
            [](gv::Screen& s) { new Controller(s.Root(), "menuPart4"); },
        }, QUrl("qrc:/Genuvo/menu/MenuView.qml"));
        screens.Register("Game", [](gv::Screen& s) { s.Expose("GameController", new Controller(s.Root(), "game")); });
    }
    void TearDown() override { g_events = nullptr; }

    QStringList events;
    // Must be declared before frames, which is built from it. Members are destroyed in reverse
    // order, so screens goes first and the event list last.
    Engine engine;
    gv::SteppedDriver frames{engine, 0.1};
    ScreenManager screens;
};

TEST_F(ScreensTest, SingleLoadDestroysEverythingButSurvivorsAndTheirRoutines)
{
    QSignalSpy loaded(&screens, &ScreenManager::screenLoaded);
    ASSERT_TRUE(screens.LoadScreen("Persistant"));
    EXPECT_EQ(screens.ActiveScreenName(), "Persistant");
    frames.Step();
    // The cast gives null both for a missing controller and for one of another type, so the next
    // check covers both.
    auto* db = dynamic_cast<Controller*>(screens.controller("DatabaseManager"));
    ASSERT_NE(db, nullptr);
    auto* loose = new gv::GameObject(); // created by screen code without a parent
    int looseSteps = 0, dbSteps = 0;
    loose->StartRoutine(Forever(&looseSteps));
    db->StartRoutine(Forever(&dbSteps));
    auto* underDb = new gv::GameObject(db, "underDb");
    QPointer<gv::GameObject> watchLoose(loose), watchDb(db), watchUnder(underDb);

    events.clear();
    ASSERT_TRUE(screens.LoadScreen("Game"));
    // The old screen is torn down before the new one is built. The entry for db is absent because
    // it survives, loose is a plain GameObject that records nothing, and no start appears because
    // no frame has run yet.
    EXPECT_EQ(events, (QStringList{"loadingPanel destroy", "game created"}));
    EXPECT_EQ(screens.ActiveScreenName(), "Game");
    EXPECT_EQ(screens.controller("DatabaseManager"), nullptr) << "controllers are the active screen's";
    frames.Step(2);
    EXPECT_TRUE(watchLoose.isNull());
    EXPECT_FALSE(watchDb.isNull());
    EXPECT_FALSE(watchUnder.isNull()) << "objects under a survivor survive with it";
    EXPECT_EQ(looseSteps, 1) << "the destroyed object's routine never ran again";
    // One run inside StartRoutine plus one for each of the two frames gives 3; the loose object's
    // routine got only the first.
    EXPECT_EQ(dbSteps, 3);
    EXPECT_EQ(db->parent() != nullptr, true) << "moved out of the destroyed screen root";
    EXPECT_TRUE(db->IsActiveInHierarchy());

    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[1][0].toString(), "Game");
    EXPECT_EQ(loaded[1][1].value<LoadMode>(), LoadMode::Single);
}

TEST_F(ScreensTest, NewScreenObjectsStartOnTheNextFrame)
{
    screens.LoadScreen("Game");
    EXPECT_EQ(events, (QStringList{"game created"}));
    frames.Step();
    EXPECT_EQ(events, (QStringList{"game created", "game start"}));
}

TEST_F(ScreensTest, SingleInstanceIsGoneWithItsScreenAndFindsTheNewOne)
{
    screens.LoadScreen("Game");
    Controller* first = Controller::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name_, "game");
    // No frame runs between the two loads, so Instance() must already pass over the controller
    // that this load destroys.
    screens.LoadScreen("Game"); // the quiz screen is built afresh for every round
    Controller* second = Controller::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    frames.Step();
    screens.LoadScreen("MenuScreen");
    frames.Step();
    // The menu builds three Controllers (menu, menuPart3, menuPart4), and the one built first is
    // the instance.
    EXPECT_EQ(Controller::Instance()->name_, "menu");
    EXPECT_NE(Other::Instance(), nullptr);
    EXPECT_EQ(gv::GameObject::FindWithTag("Tutorial"), Other::Instance());
}

TEST_F(ScreensTest, BackgroundLoadCountsItsStepsAndSwitchesAtTheEnd)
{
    screens.LoadScreen("Persistant");
    frames.Step();
    QSignalSpy loaded(&screens, &ScreenManager::screenLoaded);
    events.clear();
    auto load = screens.LoadScreenAsync("MenuScreen");
    ASSERT_TRUE(load);
    EXPECT_DOUBLE_EQ(load->Progress(), 0.0);
    EXPECT_FALSE(load->IsDone());
    EXPECT_TRUE(screens.Loading());

    const double expected[] = {0.25, 0.5, 0.75};
    for (double p : expected) {
        // Each frame builds one of the four parts: 1/4, 2/4, then 3/4.
        frames.Step();
        EXPECT_DOUBLE_EQ(load->Progress(), p);
        EXPECT_FALSE(load->IsDone());
        EXPECT_EQ(screens.ActiveScreenName(), "Persistant") << "the old screen stays while building";
        EXPECT_EQ(loaded.size(), 0);
    }
    EXPECT_FALSE(events.contains("menu start")) << "built objects wait for the switch";
    EXPECT_FALSE(events.contains("loadingPanel destroy"));
    // The fourth frame builds the last part and also makes the switch: the old screen's objects
    // go, and the signal is emitted once.
    frames.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_DOUBLE_EQ(load->Progress(), 1.0);
    EXPECT_FALSE(load->Failed());
    EXPECT_EQ(screens.ActiveScreenName(), "MenuScreen");
    EXPECT_EQ(screens.ViewUrl(), QUrl("qrc:/Genuvo/menu/MenuView.qml"));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0][0].toString(), "MenuScreen");
    EXPECT_TRUE(events.contains("loadingPanel destroy"));
    EXPECT_FALSE(events.contains("db destroy"));
    EXPECT_FALSE(events.contains("menu destroy")) << "the new screen's own objects are kept";
    frames.Step();
    EXPECT_TRUE(events.contains("menu start"));
    EXPECT_TRUE(events.contains("menuPart4 start"));
}

// The loading sequence's pattern: a survivor's routine loads the menu in the background and
// follows its progress every frame.
gv::Routine LoadMenu(ScreenManager* screens, QList<double>* seen, bool* loadedFlag)
{
    auto load = screens->LoadScreenAsync("MenuScreen");
    // A failed load does not report IsDone, as UnknownScreenIsReportedNotLoaded shows, so this
    // loop ends only for a load that succeeds.
    while (!load->IsDone()) {
        *seen << load->Progress();
        co_await gv::NextFrame{};
    }
    *loadedFlag = true;
    co_await gv::NextFrame{};
}

TEST_F(ScreensTest, SurvivorRoutineFollowsABackgroundLoad)
{
    screens.LoadScreen("Persistant");
    frames.Step();
    Controller* db = Controller::Instance();
    ASSERT_EQ(db->name_, "db");
    QList<double> seen;
    bool everythingLoaded = false;
    gv::RoutineHandle h = db->StartRoutine(LoadMenu(&screens, &seen, &everythingLoaded));
    // Frames 1 to 4 build the parts, frame 5 finds the load done and sets the flag, and frame 6
    // resumes the last wait and ends the routine.
    frames.Step(6);
    EXPECT_TRUE(everythingLoaded);
    // Started between frames: the first step runs at the end of frame 1, after that frame's
    // routine phase has seen 0 again.
    EXPECT_EQ(seen, (QList<double>{0.0, 0.0, 0.25, 0.5, 0.75}));
    EXPECT_FALSE(h.Running());
}

TEST_F(ScreensTest, UnknownScreenIsReportedNotLoaded)
{
    gv::LogCapture log;
    screens.LoadScreen("Game");
    EXPECT_FALSE(screens.LoadScreen("Nowhere"));
    // An unknown name still gives a handle, not null. It has failed at once and is not done, so a
    // caller waiting on IsDone alone would wait forever.
    auto load = screens.LoadScreenAsync("Nowhere");
    EXPECT_TRUE(load->Failed());
    EXPECT_FALSE(load->IsDone());
    EXPECT_TRUE(log.Contains("Screen not found: Nowhere"));
    EXPECT_EQ(screens.ActiveScreenName(), "Game");
    frames.Step();
    EXPECT_NE(Controller::Instance(), nullptr);
}

TEST_F(ScreensTest, NewLoadCancelsABackgroundLoadAndItsObjects)
{
    gv::LogCapture log;
    auto load = screens.LoadScreenAsync("MenuScreen");
    // Two frames build the first two parts, leaving a half-built menu that the next load has to
    // clear away.
    frames.Step(2);
    screens.LoadScreen("Game");
    EXPECT_TRUE(load->Failed());
    EXPECT_TRUE(log.Contains("Screen load of MenuScreen cancelled by load of Game"));
    // More frames than the two parts still missing, so a load that had not really stopped would
    // switch screens here.
    frames.Step(5);
    EXPECT_EQ(screens.ActiveScreenName(), "Game");
    EXPECT_EQ(Other::Instance(), nullptr);
    EXPECT_FALSE(events.contains("menu start"));
    // The menu controller never started, yet OnDestroy still runs for it.
    EXPECT_TRUE(events.contains("menu destroy"));
}

TEST_F(ScreensTest, AdditiveLoadKeepsTheCurrentScreen)
{
    screens.LoadScreen("Game");
    screens.LoadScreen("Persistant", LoadMode::Additive);
    frames.Step();
    // An additive load leaves the active name alone, but its controllers are found beside those of
    // Game.
    EXPECT_EQ(screens.ActiveScreenName(), "Game");
    EXPECT_NE(screens.controller("GameController"), nullptr);
    EXPECT_NE(screens.controller("DatabaseManager"), nullptr);
    EXPECT_FALSE(events.contains("game destroy"));
}

} // namespace
