#include "composition.h"

#include "content/databasemanager.h"
#include "content/datacontroller.h"
#include "content/loadingscreen.h"
#include "content/onsceneload.h"
#include "content/releasehelpers.h"
#include "content/termsgate.h"
#include "engagement/notificationsmanager.h"
#include "engagement/ownlessonrequestmanager.h"
#include "engagement/rateappmanager.h"
#include "engagement/tutorialmanager.h"
#include "effects/vfx_container.h"
#include "menu/fullscreenfaderhelper.h"
#include "menu/menuscreencontroller.h"
#include "ownlessons/deeplinkmanager.h"
#include "ownlessons/usermanager.h"
#include "platform/screens.h"
#include "progress/achievementmanager.h"
#include "progress/statisticsexperiencehelper.h"
#include "progress/hearts.h"
#include "progress/roundovermanager.h"
#include "progress/statisticsmanager.h"
#include "progress/statisticsmanagerhelper.h"
#include "quiz/audiomanager.h"
#include "quiz/gamecontroller.h"
#include "records/article.h"
#include "platform/clock.h"
#include "platform/heaprelease.h"
#include "platform/log.h"
#include "progress/progressbackup.h"
#include "settings/playerprefsservice.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace gv {
namespace {

QUrl View(const char* path) { return QUrl(QString::fromLatin1(path)); }

// A long-lived manager: created under the screen, marked to survive every later screen change.
template <class T>
T* Keep(Screen& s, const QString& name)
{
    T* manager = s.Expose(name, new T(s.Root()));
    manager->DontDestroyOnLoad();
    return manager;
}

} // namespace

void RegisterScreens(ScreenManager& screens, const CompositionOptions& options)
{
    screens.Register(screens::start, std::vector<ScreenStep>{
        [](Screen& s) {
            // The terms gate reads the acceptance from the preference service, which lives from
            // the first screen on.
            if (!PlayerPrefsService::Instance())
                s.Expose(QStringLiteral("PlayerPrefsService"), new PlayerPrefsService(s.Root()));
            s.Expose(QStringLiteral("AppTrackingTransparencyManager"),
                     new AppTrackingTransparencyManager(s.Root()));
        },
    }, View("qrc:/Genuvo/content/StartScreen.qml"));

    const bool release = options.releaseBuild;
    screens.Register(screens::persistant, std::vector<ScreenStep>{
        [release, &screens](Screen& s) {
            if (release)
                new ReleaseManager(s.Root());
            // Created in this order, so they start in this order: the stores before the
            // loading sequence, which starts with DatabaseManager.
            Keep<StatisticsManager>(s, QStringLiteral("StatisticsManager"));
            Keep<StatisticsExperienceHelper>(s, QStringLiteral("StatisticsExperienceHelper"));
            Keep<AchievementManager>(s, QStringLiteral("AchievementManager"));
            Keep<UserLessonManager>(s, QStringLiteral("UserLessonManager"));
            Keep<DataController>(s, QStringLiteral("DataController"));
            // Reminders: scheduled afresh at every start (the schedule file in the data folder).
            s.Expose(QStringLiteral("NotificationsManager"),
                     new NotificationsManager(s.Root(), {PlayerPrefsService::Instance()}));
            // The article colours and the sound player serve every later screen.
            Keep<ArticleHandler>(s, QStringLiteral("ArticleHandler"));
            auto* audio = s.Expose(QStringLiteral("AudioManager"),
                                   new AudioManager(s.Root(), PlayerPrefsService::Instance()));
            audio->DontDestroyOnLoad();
            // The tutorial and the menu's two prompts; each menu and round attaches itself.
            PlayerPrefsService* prefs = PlayerPrefsService::Instance();
            s.Expose(QStringLiteral("TutorialManager"),
                     new TutorialManager(s.Root(), {prefs, audio, DataController::Instance()}))
                ->DontDestroyOnLoad();
            s.Expose(QStringLiteral("RateAppManager"), new RateAppManager(s.Root(), {prefs, audio}))->DontDestroyOnLoad();
            s.Expose(QStringLiteral("OwnLessonRequestManager"), new OwnLessonRequestManager(s.Root(), {prefs, audio}))
                ->DontDestroyOnLoad();
            Keep<OnSceneLoad>(s, QStringLiteral("OnSceneLoad"));
            // The memory a screen freed goes back to the system a little after each screen change.
            (new HeapReleaseAtScreenChange(s.Root(), &screens))->DontDestroyOnLoad();
            auto* db = Keep<DatabaseManager>(s, QStringLiteral("DatabaseManager"));
            // Share links: the start link once loading is through, links of later starts.
            DeeplinkCollaborators links;
            links.db = db;
            links.users = UserLessonManager::Instance();
            links.data = DataController::Instance();
            links.screens = &screens;
            s.Expose(QStringLiteral("ProcessDeepLinkManager"), new ProcessDeepLinkManager(s.Root(), links))
                ->DontDestroyOnLoad();
            // The panel sits under DatabaseManager, so it outlives the change to the menu until
            // the menu has loaded and LoadingScreenDestroy removes it.
            auto* panel = new LoadingScreenPanel(db);
            db->SetLoadingScreen(panel);
            s.Expose(QStringLiteral("LoadingScreen"), panel);
        },
    }, View("qrc:/Genuvo/content/LoadingScreen.qml"));

    // The menu: its dimmer and effect container, then the controller that uses them.
    const bool developer = options.developer;
    screens.Register(screens::menu, std::vector<ScreenStep>{
        [&screens, developer](Screen& s) {
            MenuCollaborators c;
            c.dataController = DataController::Instance();
            c.prefs = PlayerPrefsService::Instance();
            c.statistics = StatisticsManager::Instance();
            c.experience = StatisticsExperienceHelper::Instance();
            c.achievements = AchievementManager::Instance();
            c.audio = AudioManager::instance;
            c.userLessons = UserLessonManager::Instance();
            c.fader = s.Expose(QStringLiteral("FullscreenFaderHelper"), new FullscreenFaderHelper(s.Root()));
            c.vfx = s.Expose(QStringLiteral("VFX_Container"), new VFX_Container(s.Root()));
            c.screens = &screens;
            auto* menu = s.Expose(QStringLiteral("MenuScreenController"), new MenuScreenController(s.Root(), c));
            // The dictionary's search and word card over the menu.
            WordSearchDialoguesCollaborators search;
            search.db = DatabaseManager::Instance();
            search.stats = c.statistics;
            search.prefs = c.prefs;
            search.userLessons = c.userLessons;
            search.audio = c.audio;
            // Words found in add mode go into the own lesson through the menu (store, sound, the
            // lesson's list rebuilt, the search closed).
            search.addWordToLesson = [m = QPointer<MenuScreenController>(menu)](const WordSimple& word) {
                if (m)
                    m->UserLessonAddWord(word);
            };
            menu->SetSearchDialogues(new WordSearchDialogues(s.Root(), search));
            // A developer run (--developer): the developer tools in the menu's top bar.
            if (developer) {
                StatisticsManagerHelperCollaborators tools;
                tools.statistics = c.statistics;
                tools.experience = c.experience;
                tools.achievements = c.achievements;
                tools.userLessons = c.userLessons;
                tools.dataController = c.dataController;
                tools.prefs = c.prefs;
                tools.deepLinks = ProcessDeepLinkManager::Instance();
                tools.menu = menu;
                menu->SetDeveloperTools(s.Expose(QStringLiteral("StatisticsManagerHelper"),
                                                 new StatisticsManagerHelper(s.Root(), tools)));
            }
            // The day's backup of all progress, once per run, a little after the first menu
            // (it writes a copy of the statistics: not in the way of the start).
            static bool backupPlanned = false;
            if (!backupPlanned) {
                backupPlanned = true;
                QTimer::singleShot(3000, QCoreApplication::instance(), [] {
                    const QString made = ProgressBackup::MakeDailyBackup(Clock::Get().LocalNow().date());
                    if (!made.isEmpty())
                        Log::Debug(QStringLiteral("daily backup written to ") + made);
                });
            }
            // The tutorial's menu dialogues and the prompts follow this menu.
            if (auto* tutorial = TutorialManager::Instance())
                tutorial->AttachMenu(menu);
            if (auto* rate = RateAppManager::Instance())
                rate->AttachMenu(menu);
            if (auto* ownLesson = OwnLessonRequestManager::Instance())
                ownLesson->AttachMenu(menu);
        },
    }, View("qrc:/Genuvo/menu/MenuScreen.qml"));
    // The quiz round: its dimmer and effect container, then the controller that uses them. The
    // view is the quiz's own once it is in the module; until then the screen shows its name.
    const QUrl gameView = QFile::exists(QStringLiteral(":/Genuvo/quiz/GameView.qml"))
        ? View("qrc:/Genuvo/quiz/GameView.qml")
        : View("qrc:/Genuvo/content/ScreenNameView.qml");
    screens.Register(screens::game, std::vector<ScreenStep>{
        [](Screen& s) {
            GameCollaborators c;
            c.dataController = DataController::Instance();
            c.statistics = StatisticsManager::Instance();
            c.prefs = PlayerPrefsService::Instance();
            c.audio = AudioManager::instance;
            c.fader = s.Expose(QStringLiteral("FullscreenFaderHelper"), new FullscreenFaderHelper(s.Root()));
            c.vfx = s.Expose(QStringLiteral("VFX_Container"), new VFX_Container(s.Root()));
            auto* game = s.Expose(QStringLiteral("GameController"), new GameController(s.Root(), c));
            // The tutorial round's dialogues and hands.
            if (auto* tutorial = TutorialManager::Instance())
                tutorial->AttachGame(game);
            // The round's hearts and the round-over screen that takes over when the round ends.
            s.Expose(QStringLiteral("RoundHearts"), new RoundHearts(game, {c.prefs, c.audio, c.fader}));
            s.Expose(QStringLiteral("RoundOverManager"),
                     new RoundOverManager(s.Root(), {game, StatisticsExperienceHelper::Instance(),
                                                     AchievementManager::Instance(), c.prefs, c.audio,
                                                     c.dataController, c.fader}));
        },
    }, gameView);
}

void LoadFirstScreen(ScreenManager& screens) { screens.LoadScreen(screens::start); }

} // namespace gv
