#include "onsceneload.h"

#include "content/databasemanager.h"
#include "platform/log.h"
#include "platform/screens.h"
#include "progress/achievementmanager.h"
#include "settings/playerprefsservice.h"

namespace gv {

const QString OnSceneLoad::menuScreenName = QStringLiteral("MenuScreen");
const QString OnSceneLoad::gameScreenName = QStringLiteral("Game");

OnSceneLoad::OnSceneLoad(QObject* parent) : GameObject(parent) { DontDestroyOnLoad(); }

void OnSceneLoad::OnEnable()
{
    if (!connection_)
        if (ScreenManager* screens = ScreenManager::Instance())
            connection_ = connect(screens, &ScreenManager::screenLoaded, this,
                                  &OnSceneLoad::OnLevelFinishedLoading);
}

void OnSceneLoad::OnDisable()
{
    disconnect(connection_);
    connection_ = {};
}

void OnSceneLoad::OnLevelFinishedLoading(const QString& scene, ScreenManager::LoadMode /*mode*/)
{
    if (scene == menuScreenName)
        MenuLoaded();
    else if (scene == gameScreenName)
        GameLoaded();
}

void OnSceneLoad::MenuLoaded()
{
    if (auto* achievements = AchievementManager::Instance())
        achievements->UpdateCrownStats();
    if (auto* db = DatabaseManager::Instance())
        db->LoadingScreenDestroy();
    // The rate-app prompt is checked here, and only when it showed nothing the own-lesson prompt
    // (both come with the prompts).
    if (auto* prefs = PlayerPrefsService::Instance()) {
        prefs->AddRateAppMenuLoadedCount();
        prefs->AddOwnLessonMenuLoadedCount();
    }
    // The tutorial finds its dialogues in the menu here (comes with the tutorial).
}

void OnSceneLoad::GameLoaded()
{
    // The tutorial forgets the menu's dialogues here (comes with the tutorial).
}

} // namespace gv
