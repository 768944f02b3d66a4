#include "composition.h"

#include "content/databasemanager.h"
#include "content/datacontroller.h"
#include "content/loadingscreen.h"
#include "content/onsceneload.h"
#include "content/releasehelpers.h"
#include "content/termsgate.h"
#include "ownlessons/usermanager.h"
#include "platform/screens.h"
#include "progress/achievementmanager.h"
#include "progress/statisticsexperiencehelper.h"
#include "progress/statisticsmanager.h"
#include "settings/playerprefsservice.h"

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
        [release](Screen& s) {
            if (release)
                new ReleaseManager(s.Root());
            // Created in this order, so they start in this order: the stores before the
            // loading sequence, which starts with DatabaseManager.
            Keep<StatisticsManager>(s, QStringLiteral("StatisticsManager"));
            Keep<StatisticsExperienceHelper>(s, QStringLiteral("StatisticsExperienceHelper"));
            Keep<AchievementManager>(s, QStringLiteral("AchievementManager"));
            Keep<UserLessonManager>(s, QStringLiteral("UserLessonManager"));
            Keep<DataController>(s, QStringLiteral("DataController"));
            Keep<OnSceneLoad>(s, QStringLiteral("OnSceneLoad"));
            auto* db = Keep<DatabaseManager>(s, QStringLiteral("DatabaseManager"));
            // The panel sits under DatabaseManager, so it outlives the change to the menu until
            // the menu has loaded and LoadingScreenDestroy removes it.
            auto* panel = new LoadingScreenPanel(db);
            db->SetLoadingScreen(panel);
            s.Expose(QStringLiteral("LoadingScreen"), panel);
        },
    }, View("qrc:/Genuvo/content/LoadingScreen.qml"));

    // The menu and the quiz come with their own parts of the app; until then their views only
    // name the screen.
    screens.Register(screens::menu, std::vector<ScreenStep>{}, View("qrc:/Genuvo/content/ScreenNameView.qml"));
    screens.Register(screens::game, std::vector<ScreenStep>{}, View("qrc:/Genuvo/content/ScreenNameView.qml"));
}

void LoadFirstScreen(ScreenManager& screens) { screens.LoadScreen(screens::start); }

} // namespace gv
