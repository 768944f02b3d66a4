// The menu's view offscreen, walked by keyboard only: books -> chapter -> lesson -> lesson
// information -> a word's card -> start; then the screen anew as after a round, with the walk back
// and the crown flying onto the lesson, and the profile. On the fixture content and on the shipped
// curriculum, at phone, small-window and desktop sizes. Every QML warning fails the test; each
// step is saved as a screenshot.
#include "menu_support.h"

#include "qmlharness.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <ostream>

namespace gv {
namespace {

struct ViewCase {
    int width, height;
    bool shipped;
    const char* name;
};

// Failure messages name the case ("phone 390x844"), not its bytes.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name << ' ' << c.width << 'x' << c.height; }

class MenuViewKeys : public ::testing::TestWithParam<ViewCase> {
protected:
    void SetUp() override
    {
        const ViewCase c = GetParam();
        if (c.shipped && !QFile::exists(test::ShippedContentDb()))
            GTEST_SKIP() << "shipped content database not built";
        f = std::make_unique<test::MenuFixture>(c.shipped ? test::ShippedContentDb() : test::FixtureContentDb());
        f->m->prefs->SetWordStats(true);
        f->m->prefs->prefs->SetLanguage(static_cast<int>(languages::english), true);
        f->m->stats->StatsWordUpdate(2, true);
        f->m->stats->StatsWordUpdate(2, false);
        f->experience->currentExperience = 340;
        f->m->stats->StatsLessonUpdate(101, 1);
        f->m->LoadCurriculum();
        f->achievements->UpdateCrownStats();
        f->Open();
        LoadView();
    }
    void TearDown() override
    {
        ResetView();
        f.reset();
    }

    // The view goes before its controller does.
    void ResetView()
    {
        if (qml) {
            EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
        }
        qml.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void LoadView()
    {
        ResetView();
        const ViewCase c = GetParam();
        qml = std::make_unique<test::QmlHarness>(QSize(c.width, c.height));
        ASSERT_TRUE(qml->Load(QUrl(QStringLiteral("qrc:/Genuvo/menu/MenuView.qml")), {{"menu", QVariant::fromValue(f->menu)}}))
            << qml->WarningsText().toStdString();
        qml->Window()->requestActivate();
        if (auto* root = qobject_cast<QQuickItem*>(qml->Root()))
            root->forceActiveFocus();
        Run(0.1);
    }

    // Frames of the menu and the view's own work.
    void Run(double seconds)
    {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            f->m->frames.Step();
            qml->Settle(1);
        }
        qml->Settle(30);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(qml->Window(), key, modifiers);
        Run(0.35);
    }
    QQuickItem* Item(const char* name) const { return qobject_cast<QQuickItem*>(qml->Find(QString::fromLatin1(name))); }
    bool Shows(const char* name) const
    {
        QQuickItem* item = Item(name);
        return item && item->isVisible() && item->opacity() > 0.5;
    }
    void ExpectInside(const char* name) const
    {
        QQuickItem* item = Item(name);
        ASSERT_NE(item, nullptr) << name;
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRectF window(0, 0, GetParam().width, GetParam().height);
        EXPECT_TRUE(window.adjusted(-1, -1, 1, 1).contains(r))
            << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " in " << GetParam().name;
    }
    // The item lies in the visible part of the scrolling area (taller than it: its end does).
    // Waits until the item lies in the visible part of the scrolling area (taller than it: its
    // end does); fails when it never gets there.
    void ExpectInView(const char* name, const char* area) const
    {
        QQuickItem* item = Item(name);
        QQuickItem* view = Item(area);
        ASSERT_TRUE(item && view) << name << " in " << area;
        QRectF r, v;
        const auto inView = [&] {
            r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            v = view->mapRectToScene(QRectF(0, 0, view->width(), view->height())).adjusted(-1, -1, 1, 1);
            return r.height() > v.height() ? v.contains(QPointF(r.center().x(), r.bottom() - 1)) : v.contains(r);
        };
        EXPECT_TRUE(qml->WaitFor(inView, 2000))
            << name << " at " << r.y() << ".." << r.bottom() << ", " << area << " shows " << v.y() << ".." << v.bottom();
        EXPECT_TRUE(r.left() >= v.left() && r.right() <= v.right()) << name << " leaves " << area << " sideways";
    }
    void Shot(const char* what)
    {
        Run(0.1);
        EXPECT_FALSE(qml->SaveScreenshot(QStringLiteral("menu_%1_%2.png").arg(QString::fromLatin1(GetParam().name),
                                                                          QString::fromLatin1(what)))
                         .isEmpty());
    }

    std::unique_ptr<test::MenuFixture> f;
    std::unique_ptr<test::QmlHarness> qml;
};

// After some days of play the repetition lesson of the generated lessons' chapter holds the words
// that are due and says how many; its information lists them.
TEST_P(MenuViewKeys, TheRepetitionLessonShowsTheDueWords)
{
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    const std::int64_t day = 86400000;
    // Answered ten days ago (right, wrong, right twice a day apart), one answered just now.
    for (int32_t word : {1, 3, 5, 7, 9, 11, 13})
        f->m->stats->StatsWordUpdate(word, true, AnswerRecord{word, now - 10 * day, 0, true, 1500, 101});
    for (int32_t word : {4, 6})
        f->m->stats->StatsWordUpdate(word, false, AnswerRecord{word, now - 3 * day, 1, false, 2500, 101});
    f->m->stats->StatsWordUpdate(8, true, AnswerRecord{8, now - 60000, 2, true, 900, 101});
    f->GoTo(DataController::userLessonBookNumber, DataController::dynamicChapterId);
    Run(0.4);
    const QList<Lesson>* shown = f->menu->ShownLessons();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->size(), 4);
    const Lesson& repetition = shown->at(3);
    ASSERT_EQ(repetition.id, DataController::repetitionLessonId);
    EXPECT_EQ(repetition.lessonWords.size(), 9);
    EXPECT_EQ(f->LessonButton(3)->DetailText()->Text(), QStringLiteral("9 Wörter fällig"));
    EXPECT_TRUE(f->LessonButton(3)->PlayButton()->CanClick());
    Shot("9_repetition_chapter");
    f->menu->ToggleLessonWordsDialogue(3);
    Run(0.4);
    ASSERT_TRUE(f->menu->LessonInfoOpen());
    Shot("10_repetition_lesson");
}

TEST_P(MenuViewKeys, KeyboardIntoALessonAndBackWithItsCrown)
{
    MenuScreenController* menu = f->menu;
    Shot("1_books");
    EXPECT_TRUE(Shows("bookLevel"));
    EXPECT_EQ(menu->Columns(), MenuScreenController::ColumnsFor(std::min(GetParam().width - 2.0 * (GetParam().width < 520 ? 12 : 24), 1280.0)));

    // The first book (A1), its first chapter, its first lesson.
    Key(Qt::Key_Return);
    ASSERT_EQ(menu->MyMenuLevel, 1);
    EXPECT_TRUE(Shows("chapterLevel"));
    EXPECT_FALSE(Shows("bookLevel"));
    Shot("2_chapters");
    Key(Qt::Key_Return);
    ASSERT_EQ(menu->MyMenuLevel, 2);
    EXPECT_TRUE(Shows("lessonLevel"));
    Key(Qt::Key_Right);   // the second lesson: a crown won earlier
    Shot("3_lessons");

    Key(Qt::Key_Return);
    ASSERT_TRUE(menu->LessonInfoOpen());
    EXPECT_TRUE(Shows("lessonInfoPanel"));
    ExpectInside("startButton");
    ExpectInside("closeButton");
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Shot("4_lesson_info");
    Key(Qt::Key_Space);
    ASSERT_TRUE(menu->WordInfoOpen());
    EXPECT_TRUE(Shows("menuWordCard"));
    ExpectInside("wordCardClose");
    Shot("5_word_card");
    // The case forms on request, as on the quiz's and the dictionary's cards: K (the case button's
    // key) opens them, in sight inside the card; K again closes them; the card opens without them.
    CaseForms* cases = menu->WordCardRef()->Cases();
    ASSERT_TRUE(Shows("kasusButton"));
    EXPECT_FALSE(Shows("casePanels"));
    Key(Qt::Key_K);
    ASSERT_TRUE(cases->KasusPanelsVisible());
    EXPECT_EQ(cases->KasusButtonText()->Text(), QStringLiteral("Kasus verstecken"));
    EXPECT_TRUE(Shows("casePanels"));
    ExpectInView("casePanels", "menuWordCardScroll");
    ASSERT_FALSE(f->sound.OneShots().isEmpty());
    EXPECT_EQ(f->sound.OneShots().last(), menu->a_CasusButtonShow);
    Shot("5_word_card_cases");
    Key(Qt::Key_K);
    EXPECT_FALSE(cases->KasusPanelsVisible());
    EXPECT_FALSE(Shows("casePanels"));
    Key(Qt::Key_K);
    ASSERT_TRUE(cases->KasusPanelsVisible());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(menu->WordInfoOpen());
    Key(Qt::Key_Space);
    ASSERT_TRUE(menu->WordInfoOpen());
    EXPECT_FALSE(cases->KasusPanelsVisible()) << "every card opens with the case forms hidden";
    Key(Qt::Key_Escape);
    EXPECT_FALSE(menu->WordInfoOpen());
    EXPECT_TRUE(menu->LessonInfoOpen());

    // Enter in the information starts the round.
    const QList<Lesson>* shown = menu->ShownLessons();
    ASSERT_NE(shown, nullptr);
    const int32_t played = (*shown)[menu->currentLessonIndex].id;
    QTest::keyClick(qml->Window(), Qt::Key_Return);
    ASSERT_EQ(f->m->loadedScreens.count(QStringLiteral("Game")), 1);
    // The quiz screen replaces the menu: its view goes with it.
    ResetView();
    EXPECT_EQ(f->m->dc->round.lesson_id, played);

    // Back from the round with gold: the screen anew walks down and the crown flies.
    f->m->stats->StatsLessonUpdate(played, 2);
    f->m->dc->previousRoundResult = 2;
    f->m->dc->ReloadStatsForPlayedLesson();
    f->Open();
    LoadView();
    Run(1.25);
    EXPECT_EQ(menu = f->menu, f->menu);
    ASSERT_EQ(menu->MyMenuLevel, 2);
    EXPECT_TRUE(menu->InputBlocker()->IsActive());
    EXPECT_TRUE(menu->CrownFly()->IsFlying());
    EXPECT_TRUE(Shows("flyingCrown"));
    Shot("6_crown_flight");
    Run(1.4);
    EXPECT_FALSE(menu->InputBlocker()->IsActive());
    EXPECT_FALSE(Shows("flyingCrown"));
    Menu_Button* lesson = f->LessonButton(menu->currentLessonIndex);
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->CrownImage(), 3);
    EXPECT_TRUE(lesson->Highlighted());
    // The crown landed where the lesson's crown is drawn.
    const QRectF target = lesson->FlyTarget()->WindowRect();
    EXPECT_FALSE(target.isEmpty());
    EXPECT_NEAR(menu->CrownFly()->FlyPosition().x(), target.center().x(), 1.0);
    Shot("7_returned");

    // The profile from the top bar, closed with Escape.
    QQuickItem* level = Item("levelButton");
    ASSERT_NE(level, nullptr);
    const QPointF c = level->mapToScene(QPointF(level->width() / 2, level->height() / 2));
    QTest::mouseClick(qml->Window(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
    Run(0.4);
    ASSERT_TRUE(menu->ProfileOpen());
    EXPECT_TRUE(Shows("profilePanel"));
    ExpectInside("profileClose");
    Shot("8_profile");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(menu->ProfileOpen());

    // Escape twice and Home: back to the books.
    Key(Qt::Key_Home);
    Run(0.5);
    EXPECT_EQ(menu->MyMenuLevel, 0);
}

// The app shows the view as soon as the screen is built, before the controller's first frame:
// nothing may block or warn then.
TEST(MenuViewStart, DrawnBeforeTheFirstFrameItIsQuietAndTakesKeys)
{
    test::MenuFixture f;
    MenuScreenController* menu = f.Open(false);
    auto view = std::make_unique<test::QmlHarness>(QSize(390, 844));
    test::QmlHarness& qml = *view;
    ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/Genuvo/menu/MenuView.qml")), {{"menu", QVariant::fromValue(menu)}}))
        << qml.WarningsText().toStdString();
    qml.Settle(50);
    f.m->frames.Step();
    qml.Settle(50);
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
    EXPECT_FALSE(menu->InputBlocker()->IsActive());
    if (auto* root = qobject_cast<QQuickItem*>(qml.Root()))
        root->forceActiveFocus();
    QTest::keyClick(qml.Window(), Qt::Key_Return);
    EXPECT_EQ(menu->MyMenuLevel, 1);
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
    view.reset();   // the view goes before its controller
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// With the dictionary's dialogues over the menu (as the app builds it): Ctrl+F opens the search,
// a word of the lesson information opens its card there, Escape closes it and the information stays.
TEST(MenuViewSearch, CtrlFAndTheWordListOpenTheDictionaryDialogues)
{
    test::MenuFixture f;
    MenuScreenController* menu = f.Open();
    WordSearchDialoguesCollaborators c;
    c.db = f.m->db;
    c.stats = f.m->stats;
    c.prefs = f.m->prefs;
    c.userLessons = f.m->userLessons;
    c.audio = f.audio;
    c.loadSearchIndex = false;
    auto* dialogues = new WordSearchDialogues(nullptr, c);
    menu->SetSearchDialogues(dialogues);
    auto view = std::make_unique<test::QmlHarness>(QSize(390, 844));
    test::QmlHarness& qml = *view;
    ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/Genuvo/menu/MenuView.qml")), {{"menu", QVariant::fromValue(menu)}}))
        << qml.WarningsText().toStdString();
    qml.Window()->requestActivate();
    if (auto* root = qobject_cast<QQuickItem*>(qml.Root()))
        root->forceActiveFocus();
    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            f.m->frames.Step();
            qml.Settle(1);
        }
        qml.Settle(20);
    };
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(qml.Window(), k, m);
        run(0.35);
    };
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(dialogues->WordSearchOpen());
    qml.SaveScreenshot(QStringLiteral("menu_search_1_open.png"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(dialogues->WordSearchOpen());

    if (auto* root = qobject_cast<QQuickItem*>(qml.Root()))
        root->forceActiveFocus();
    key(Qt::Key_Return);   // A1
    key(Qt::Key_Return);   // its first chapter
    key(Qt::Key_Return);   // its first lesson's information
    ASSERT_TRUE(menu->LessonInfoOpen());
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    EXPECT_TRUE(dialogues->WordInfoOpen());
    EXPECT_FALSE(menu->WordInfoOpen());   // the dictionary's card, not the read-only one
    qml.SaveScreenshot(QStringLiteral("menu_search_2_card.png"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(dialogues->WordInfoOpen());
    EXPECT_TRUE(menu->LessonInfoOpen());
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The first frame makes only what it shows: the dialogues and panels are made when they first
// open and kept afterwards. Two of them open over each other (the info panel, then its popup with
// the sources) still stack as dialogues do: the keyboard stays in the upper one, Tab goes round
// inside it, and when it closes the focus goes back into the one below.
TEST(MenuViewLazy, DialoguesAreMadeWhenTheyFirstOpenAndStackAsBefore)
{
    test::MenuFixture f;
    MenuScreenController* menu = f.Open();
    auto view = std::make_unique<test::QmlHarness>(QSize(390, 844));
    test::QmlHarness& qml = *view;
    ASSERT_TRUE(qml.Load(QUrl(QStringLiteral("qrc:/Genuvo/menu/MenuView.qml")), {{"menu", QVariant::fromValue(menu)}}))
        << qml.WarningsText().toStdString();
    qml.Window()->requestActivate();
    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            f.m->frames.Step();
            qml.Settle(1);
        }
        qml.Settle(20);
    };
    run(0.1);
    for (const char* name : {"lessonInfoPanel", "menuWordCard", "profilePanel", "settingsPanel", "infoPanel",
                             "infoPopup", "userLessonCreateDialogue", "userLessonShareDialogue",
                             "userLessonDeleteDialogue", "achievementPopup", "heartCountDialogue",
                             "heartRefillDialogue", "ratePrompt", "rateThanks", "ownLessonPrompt", "searchPanel"})
        EXPECT_EQ(qml.Find(QString::fromLatin1(name)), nullptr) << name << " made before it was opened";
    EXPECT_NE(qml.Find(QStringLiteral("bookLevel")), nullptr);

    // Which layer holds the keyboard: the dialogue with this objectName (or none).
    auto focusIn = [&](const char* name) {
        const QObject* layer = qml.Find(QString::fromLatin1(name));
        for (const QObject* o = qml.Window()->activeFocusItem(); o && layer; o = o->parent())
            if (o == layer)
                return true;
        return false;
    };
    menu->ToggleInfoPanel();
    run(0.4);
    ASSERT_TRUE(qml.WaitForShown(QStringLiteral("infoPanel")));
    EXPECT_TRUE(focusIn("infoPanel"));
    menu->ToggleInfoPopupPanel(0);
    run(0.4);
    ASSERT_TRUE(qml.WaitForShown(QStringLiteral("infoPopup")));
    EXPECT_TRUE(focusIn("infoPopup"));
    EXPECT_FALSE(qml.SaveScreenshot(QStringLiteral("menu_lazy_info_popup.png")).isEmpty());
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(qml.Window(), Qt::Key_Tab);
        run(0.05);
        EXPECT_TRUE(focusIn("infoPopup")) << "after Tab " << i + 1;
    }
    QTest::keyClick(qml.Window(), Qt::Key_Escape);
    run(0.4);
    EXPECT_FALSE(menu->InfoPopupOpen());
    EXPECT_TRUE(menu->InfoOpen());
    EXPECT_TRUE(focusIn("infoPanel"));
    // Kept once made: closed, it is still there, hidden.
    auto* popup = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("infoPopup")));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuViewKeys,
                         ::testing::Values(ViewCase{390, 844, false, "phone"}, ViewCase{340, 560, false, "small"},
                                           ViewCase{1920, 1080, false, "desktop"},
                                           ViewCase{430, 860, true, "shipped_phone"},
                                           ViewCase{1280, 800, true, "shipped_laptop"}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace gv
