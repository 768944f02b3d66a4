/*
 * Gives the rules of MenuPrompt their own-lesson values: limits, stored counters and the dialogue
 * to open. The base class calls the overrides from Check and from its show routine, so the timing
 * is decided there. When the menu reports the offer turned off, the stored count jumps past the
 * limit.
 */
#include "ownlessonrequestmanager.h"

#include "menu/menuscreencontroller.h"
#include "platform/log.h"
#include "settings/playerprefsservice.h"

namespace gv {

OwnLessonRequestManager::OwnLessonRequestManager(QObject* parent, PromptCollaborators collaborators)
    : MenuPrompt(parent, collaborators, QStringLiteral("ShowOwnLesson"))
{
    maxRequests = 2;
    requestCooldownDays = 3;
    showDialogueDelay = 1.5;
    menuSceneLoadsBeforeOffer = 3;
}

bool OwnLessonRequestManager::CheckShowOwnLesson()
{
    // Check also returns true for a show that is already waiting. The state from before tells a
    // new start apart, so it is logged once.
    const bool wasPending = Pending();
    const bool started = Check();
    if (started && !wasPending)
        Log::Debug(QStringLiteral("ShowOwnLesson Request()"));
    return started;
}

void OwnLessonRequestManager::AttachMenu(MenuScreenController* menu)
{
    MenuPrompt::AttachMenu(menu);
    if (menu)
        connect(menu, &MenuScreenController::ownLessonOfferDisabled, this, &OwnLessonRequestManager::OwnLessonDisableOffer);
}

void OwnLessonRequestManager::OwnLessonDisableOffer()
{
    PlayerPrefsService* prefs = Prefs();
    // Counts 0 to 2 become 9999; a higher one already fails Check's limit and stays as it is.
    if (prefs && prefs->GetOwnLessonRequestCount() <= maxRequests)
        prefs->SetOwnLessonRequestCount(turnedOffCount);
}

int OwnLessonRequestManager::Count(PlayerPrefsService& prefs) const { return prefs.GetOwnLessonRequestCount(); }
QDateTime OwnLessonRequestManager::LastDate(PlayerPrefsService& prefs) const { return prefs.GetOwnLessonRequestLastDate(); }
int OwnLessonRequestManager::MenuLoads(PlayerPrefsService& prefs) const { return prefs.GetOwnLessonMenuLoadedCount(); }

void OwnLessonRequestManager::CountShowing(PlayerPrefsService& prefs) const
{
    prefs.AddOwnLessonRequestCount();
    prefs.SetOwnLessonRequestLastDate();
    prefs.SetOwnLessonMenuLoadedCount(0);
}

void OwnLessonRequestManager::OpenDialogue(MenuScreenController& menu) const { menu.OwnLessonDialogueOpen(); }

} // namespace gv
