// The own lessons in the menu's view, offscreen: create a lesson by typing its name, fill it,
// share it (the dialogue with its QR code), delete one, import a pasted link typed into the
// chapter's field; then the info panel with its popup, the settings panel and a prompt. At a
// phone, a small window and a full-HD window; every QML warning fails, each step is saved as a
// screenshot.
#include "menu_support.h"

#include "ownlessons/deeplinkmanager.h"
#include "ownlessons/qrcode.h"
#include "ownlessons/sharecode.h"
#include "ownlessons/usermanager.h"
#include "platform/system.h"
#include "progress/statisticsmanagerhelper.h"
#include "qmlharness.h"
#include "search/searchdialogues.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QKeyEvent>
#include <QTest>
#include <ostream>

namespace gv {
namespace {

// The name becomes both the test's suffix and part of each screenshot's file name, so it has to be
// unique and made of letters, digits or underscores only.
struct ViewCase {
    int width, height;
    const char* name;
};

// Failure messages name the case ("phone 390x844"), not its bytes.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name << ' ' << c.width << 'x' << c.height; }

class OwnLessonsView : public ::testing::TestWithParam<ViewCase> {
protected:
    void SetUp() override
    {
        f = std::make_unique<test::MenuFixture>();
        f->m->screens.LoadScreen(QStringLiteral("MenuScreen"));
        // The tests count on this lesson having id 0 and being the first button of its chapter. It
        // is added before the menu opens, so the menu starts with it.
        f->m->AddUserLesson(QStringLiteral("Tiere"), {1, 2, 3, 4, 5, 6});
        f->m->LoadCurriculum();
        DeeplinkCollaborators lc;
        lc.db = f->m->db;
        lc.users = f->m->userLessons;
        lc.data = f->m->dc;
        lc.screens = &f->m->screens;
        f->m->db->everythingLoaded = true;
        links = new ProcessDeepLinkManager(nullptr, lc);
        links->DontDestroyOnLoad();
        menu = f->Open();
        WordSearchDialoguesCollaborators c;
        c.db = f->m->db;
        c.stats = f->m->stats;
        c.prefs = f->m->prefs;
        c.userLessons = f->m->userLessons;
        c.audio = f->audio;
        c.loadSearchIndex = false;
        // Captures the fixture, not the menu, so menu is read when a word is added. Words go to
        // the same method that the test below calls directly.
        c.addWordToLesson = [this](const WordSimple& w) { menu->UserLessonAddWord(w); };
        menu->SetSearchDialogues(new WordSearchDialogues(menu, c));

        const ViewCase v = GetParam();
        qml = std::make_unique<test::QmlHarness>(QSize(v.width, v.height));
        // A failed load ends SetUp and skips the test body, but TearDown still runs and reports
        // the warnings again.
        ASSERT_TRUE(qml->Load(QUrl(QStringLiteral("qrc:/Genuvo/menu/MenuView.qml")), {{"menu", QVariant::fromValue(menu)}}))
            << qml->WarningsText().toStdString();
        qml->Window()->requestActivate();
        RootFocus();
        Run(0.1);
    }
    void TearDown() override
    {
        if (qml) {
            // Read while the harness still exists, so the check covers everything from loading to
            // the last step of the test.
            EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
        }
        // The view's bindings read the menu, so the view goes first. Objects waiting on
        // deleteLater would otherwise outlive it, so they are deleted here by hand, before the
        // controllers go.
        qml.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.reset();
    }

    void RootFocus()
    {
        if (auto* root = qobject_cast<QQuickItem*>(qml->Root()))
            root->forceActiveFocus();
    }
    void Run(double seconds)
    {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            f->m->frames.Step();
            qml->Settle(1);
        }
        qml->Settle(30);
    }
    // Typing into the focused field, character by character (umlauts too).
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(qml->Window(), &press);
            QCoreApplication::sendEvent(qml->Window(), &release);
        }
        qml->Settle(10);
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
        if (!item || !item->isVisible())
            return false;
        for (QQuickItem* i = item; i; i = i->parentItem())
            if (i->opacity() < 0.5)
                return false;
        return true;
    }
    // Shows once the fades have ended: the menu's faders run on engine frames, a dialogue's
    // pop-in on the window's clock, which a fixed number of frames does not keep up with on a
    // fast or a busy machine. Steps frames until the item shows (at most 3 s).
    bool ShowsSoon(const char* name)
    {
        return qml->WaitFor([&] {
            if (Shows(name))
                return true;
            f->m->frames.Step();
            return false;
        }, 3000);
    }
    void Shot(const char* what)
    {
        Run(0.1);
        EXPECT_FALSE(qml->SaveScreenshot(QStringLiteral("ownlessons_%1_%2.png").arg(QString::fromLatin1(GetParam().name),
                                                                              QString::fromLatin1(what)))
                         .isEmpty());
    }
    // Once its fade and pop-in have ended, the dialogue is drawn as the learner should see it:
    // its card in the pure card colour (a dialogue partly transparent, still fading or under a
    // dimmer would come out greyed), its text in the text colour, the screen behind it dimmed.
    void ExpectClearDialogue(const char* name)
    {
        QQuickItem* frame = Item(name);
        ASSERT_NE(frame, nullptr) << name;
        Run(0.1);
        EXPECT_TRUE(qml->WaitForStill()) << name << " keeps moving";
        const QImage drawn = qml->Grab();
        const qreal dpr = drawn.devicePixelRatio();
        const auto at = [&](QPointF scene) { return drawn.pixelColor(int(scene.x() * dpr), int(scene.y() * dpr)); };
        // The card's top right corner, inside its rounding: nothing but the card is drawn there.
        const QColor card = at(frame->mapToScene(QPointF(frame->width() - 30, 30)));
        EXPECT_EQ(card.name(), QColor(QStringLiteral("#ffffff")).name()) << name << "'s card";
        // The darkest pixel of the card is the title's text colour, not a greyed one.
        int darkest = 255;
        for (int y = 0; y < int(frame->height()); y += 2)
            for (int x = 0; x < int(frame->width()); x += 2)
                darkest = std::min(darkest, qGray(at(frame->mapToScene(QPointF(x, y))).rgb()));
        EXPECT_LE(darkest, qGray(QColor(QStringLiteral("#2E2A26")).rgb()) + 8) << name << "'s text is greyed";
        // Beside the card the screen is dimmed (not the plain paper).
        const QColor beside = at(QPointF(2, qml->Window()->height() - 3));
        EXPECT_LT(qGray(beside.rgb()), qGray(QColor(QStringLiteral("#FBF6EE")).rgb()) - 40) << name << " without its dimmer";
    }
    QList<int32_t> StoredIds() const
    {
        QList<int32_t> out;
        for (const UserLesson& l : f->m->userLessons->GetAllUserLessons())
            out << l.id;
        return out;
    }

    // Declared before the view, so that it is destroyed after it even without TearDown.
    std::unique_ptr<test::MenuFixture> f;
    std::unique_ptr<test::QmlHarness> qml;
    // Not owned here; it must not be used once the fixture is reset.
    MenuScreenController* menu = nullptr;
    ProcessDeepLinkManager* links = nullptr;
};

TEST_P(OwnLessonsView, CreateShareDeleteAndImport)
{
    f->GoTo(9999, 99991);
    Run(0.3);
    EXPECT_TRUE(ShowsSoon("ownLessonCreateButton"));
    EXPECT_TRUE(ShowsSoon("importLinkField"));
    Shot("1_chapter");

    // Create: the name field has the focus after the fade; typing, Enter.
    ASSERT_TRUE(menu->LessonButtonUserCreate()->Click());
    Run(0.4);
    EXPECT_TRUE(ShowsSoon("userLessonCreateDialogue"));
    Type(QStringLiteral("Obst & Gemüse"));
    Run(0.1);
    EXPECT_EQ(menu->CreateDialogue()->InputField()->Text(), QStringLiteral("Obst & Gemüse"));
    Shot("2_create");
    Key(Qt::Key_Return);
    Run(0.4);
    ASSERT_EQ(StoredIds(), (QList<int32_t>{0, 1}));
    ASSERT_TRUE(menu->LessonInfoOpen());
    EXPECT_EQ(menu->CurrentOwnLessonId(), 1);
    EXPECT_TRUE(ShowsSoon("addWordRow"));
    Shot("3_new_lesson");

    // Filled from the search (its add path), one word after another.
    for (int32_t id : {7, 8, 9, 10, 11, 12}) {
        WordSimple w;
        w.Setup(id, id % 3, QString());
        menu->UserLessonAddWord(w);
        Run(0.1);
    }
    ASSERT_EQ(menu->LessonInfo()->WordCount(), 6);
    EXPECT_TRUE(menu->LessonInfo()->ShareButton()->Interactable());
    EXPECT_TRUE(ShowsSoon("deleteWordButton"));
    // The heading names book and chapter whole ("Persönlich · Eigene Übungen"), beside the crowns.
    QQuickItem* place = Item("lessonPlace");
    ASSERT_NE(place, nullptr);
    EXPECT_FALSE(place->property("truncated").toBool()) << place->property("text").toString().toStdString();
    Shot("4_filled");

    // Share: the link, its QR code, copy, mail, done.
    ASSERT_TRUE(menu->LessonInfo()->ShareButton()->Click());
    Run(0.4);
    EXPECT_TRUE(ShowsSoon("userLessonShareDialogue"));
    auto* qr = qobject_cast<QrCodeItem*>(qml->Find(QStringLiteral("userLessonShareQr")));
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->Text(), menu->ShareDialogue()->LessonBody());
    EXPECT_GT(qr->Modules(), 20);
    EXPECT_GT(qr->width(), 100);
    EXPECT_EQ(qr->width(), qr->height());
    Shot("5_share");
    QImage drawn = qml->Grab();
    const QPointF centre = qr->mapToScene(QPointF(qr->width() / 2, qr->height() / 2));
    const qreal dpr = drawn.devicePixelRatio();
    const QRect inside(int((centre.x() - qr->width() / 2 + 8) * dpr), int((centre.y() - qr->height() / 2 + 8) * dpr),
                       int((qr->width() - 16) * dpr), int((qr->height() - 16) * dpr));
    const QImage code = drawn.copy(inside);
    int dark = 0;
    for (int y = 0; y < code.height(); y += 2)
        for (int x = 0; x < code.width(); x += 2)
            dark += qGray(code.pixel(x, y)) < 80 ? 1 : 0;
    const int samples = (code.height() / 2) * (code.width() / 2);
    EXPECT_GT(dark, samples / 5) << "the code is drawn";
    EXPECT_LT(dark, samples * 4 / 5);
    Key(Qt::Key_Escape);
    Run(0.2);
    EXPECT_FALSE(menu->ShareDialogue()->CanvasGroup()->IsActive());

    // Delete the first lesson from its button, after the question.
    RootFocus();
    Key(Qt::Key_Escape); // the lesson information closes
    ASSERT_FALSE(menu->LessonInfoShown());
    ASSERT_TRUE(f->LessonButton(0)->UserButtonDelete()->Click());
    Run(0.4);
    EXPECT_TRUE(ShowsSoon("userLessonDeleteDialogue"));
    ExpectClearDialogue("userLessonDeleteDialogue");
    Shot("6_delete");
    ASSERT_TRUE(menu->DeleteConfirm()->Click());
    Run(0.4);
    EXPECT_EQ(StoredIds(), (QList<int32_t>{1}));
    EXPECT_EQ(menu->LessonButtons().size(), 1);

    // Import: the link typed into the chapter's field, Enter.
    const QString link = Utility::WebLink(ShareSettings{}.sharePageAddress,
                                          Utility::EncodeUserLessonToBase64(QStringLiteral("Küche"), {1, 2, 3, 4, 5, 6}));
    RootFocus();
    menu->ImportLinkField()->ActivateInputField();
    Run(0.05);
    Type(link);
    Run(0.05);
    EXPECT_EQ(menu->ImportLinkField()->Text(), link);
    EXPECT_TRUE(menu->ImportLinkButton()->Interactable());
    Shot("7_link_pasted");
    Key(Qt::Key_Return);
    Run(0.3);
    EXPECT_EQ(StoredIds(), (QList<int32_t>{0, 1}));
    ASSERT_EQ(menu->LessonButtons().size(), 2);
    EXPECT_EQ(f->LessonButton(0)->MyText()->Text(), QStringLiteral("Küche"));
    EXPECT_EQ(links->OpenDialogues(), 1);
    Shot("8_imported");
}

TEST_P(OwnLessonsView, InfoSettingsAndPromptsFromTheTopBar)
{
    RootFocus();
    Key(Qt::Key_Down); // the keyboard ring shows
    // Tab from the last book into the top bar, to the info button.
    const int books = int(menu->BookButtons().size());
    menu->SetFocusIndex(books - 1);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    ASSERT_EQ(menu->FocusedExtra(), menu->InfoButton());
    Shot("9_topbar_focus");
    Key(Qt::Key_Return);
    EXPECT_TRUE(menu->InfoOpen());
    EXPECT_TRUE(ShowsSoon("infoPanel"));
    Shot("10_info");
    menu->ToggleInfoPopupPanel(0);
    Run(0.35);
    EXPECT_TRUE(ShowsSoon("infoPopupPanel0"));
    EXPECT_FALSE(Shows("infoPopupPanel1"));
    Shot("11_sources");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(menu->InfoPopupOpen());
    // The app recommended through the share dialogue: its page as link and QR code.
    ASSERT_TRUE(menu->RecommendButton()->Click());
    Run(0.35);
    EXPECT_TRUE(ShowsSoon("userLessonShareQr"));
    Shot("15_recommend");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(CanvasGroupFader::TargetVisible(menu->ShareDialogue()->CanvasGroup()));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(menu->InfoOpen());

    menu->ToggleSettingsPanel();
    Run(0.35);
    EXPECT_TRUE(ShowsSoon("settingsPanel"));
    Shot("12_settings");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(menu->SettingsOpen());

    // A developer run: the top bar's developer button opens the tools in a side panel.
    EXPECT_FALSE(menu->DeveloperButton()->IsActive());
    StatisticsManagerHelperCollaborators tc;
    tc.statistics = f->m->stats;
    tc.prefs = f->m->prefs;
    tc.menu = menu;
    menu->SetDeveloperTools(new StatisticsManagerHelper(menu, tc));
    Run(0.05);
    EXPECT_TRUE(ShowsSoon("developerButton"));
    ASSERT_TRUE(menu->DeveloperButton()->Click());
    Run(0.35);
    EXPECT_TRUE(ShowsSoon("developerPanel"));
    Shot("16_developer");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(menu->DeveloperOpen());

    menu->OwnLessonDialogueOpen();
    Run(0.35);
    EXPECT_TRUE(ShowsSoon("ownLessonPrompt"));
    ExpectClearDialogue("ownLessonPrompt");
    Shot("13_offer");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(CanvasGroupFader::TargetVisible(menu->OwnLessonGroup()));
    menu->RateAppDialogueOpen();
    Run(0.35);
    EXPECT_TRUE(ShowsSoon("ratePrompt"));
    ExpectClearDialogue("ratePrompt");
    Shot("14_rate");
}

// Both tests run once per size, under names such as
// Sizes/OwnLessonsView.CreateShareDeleteAndImport/phone.
INSTANTIATE_TEST_SUITE_P(Sizes, OwnLessonsView,
                         ::testing::Values(ViewCase{390, 844, "phone"}, ViewCase{340, 640, "small"},
                                           ViewCase{1920, 1080, "desktop"}),
                         [](const ::testing::TestParamInfo<ViewCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace gv
