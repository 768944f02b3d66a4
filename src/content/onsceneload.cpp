/*
 * Sorts the screen loader's screenLoaded signal by screen name into menu work or game work.
 * OnEnable makes the connection and OnDisable drops it, so a load that finishes while this object
 * is disabled is not handled here. The managers are looked up on every load, and one that is
 * missing only skips its own step.
 */
#include "onsceneload.h"

#include "content/databasemanager.h"
#include "engagement/ownlessonrequestmanager.h"
#include "engagement/rateappmanager.h"
#include "engagement/tutorialmanager.h"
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
    // Enabling twice must not connect twice, or each load would run its work twice. With no
    // ScreenManager yet, the handle stays empty and the next OnEnable tries again.
    if (!connection_)
        if (ScreenManager* screens = ScreenManager::Instance())
            connection_ = connect(screens, &ScreenManager::screenLoaded, this,
                                  &OnSceneLoad::OnLevelFinishedLoading);
}

void OnSceneLoad::OnDisable()
{
    disconnect(connection_);
    // The empty handle lets the guard in OnEnable connect again.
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
    // The rating prompt first; the own-lesson prompt only when the rating prompt did not start.
    // Both read the stored tutorial step, so neither covers an unfinished tutorial.
    RateAppManager* rate = RateAppManager::Instance();
    // A missing RateAppManager counts as "not started", so the own-lesson check still runs. The
    // counters grow only after both checks.
    if (!(rate && rate->CheckShowRateApp()))
        if (auto* ownLesson = OwnLessonRequestManager::Instance())
            ownLesson->CheckShowOwnLesson();
    // Both menu-load counters, saved together.
    if (auto* prefs = PlayerPrefsService::Instance())
        prefs->AddMenuLoadedCounts();
    if (auto* tutorial = TutorialManager::Instance())
        tutorial->FindDialoguesInMenu();
}

void OnSceneLoad::GameLoaded()
{
    if (auto* tutorial = TutorialManager::Instance())
        tutorial->ClearDialoguesInMenu();
}

} // namespace gv
