/*
 * Decides on a menu load whether a prompt may appear, waits until no important popup is open and
 * then shows its dialogue. Check reads the stored counters through virtual getters and starts
 * Show, which calls the derived class's CountShowing and OpenDialogue. The handle show_ ties them
 * together: while it runs, Check starts nothing new, and CancelPending stops it when the menu
 * leaves or another is attached. AttachMenu has to come first, or a due prompt has nowhere to
 * appear. RateAppManager adds the rating counters, the page it opens and the thanks sound.
 */
#include "rateappmanager.h"

#include "menu/menuscreencontroller.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/system.h"
#include "quiz/audiomanager.h"
#include "settings/playerprefsservice.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcPrompts, "genuvo.prompts")

namespace gv {

// --- MenuPrompt -----------------------------------------------------------------------------------

MenuPrompt::MenuPrompt(QObject* parent, PromptCollaborators collaborators, QString name)
    : GameObject(parent), collaborators_(collaborators), name_(std::move(name))
{
}

PlayerPrefsService* MenuPrompt::Prefs() const
{
    return collaborators_.prefs ? collaborators_.prefs : PlayerPrefsService::Instance();
}

void MenuPrompt::Play(const QString& clip) const
{
    AudioManager* audio = collaborators_.audio ? collaborators_.audio : AudioManager::instance;
    if (audio && !clip.isEmpty())
        audio->PlaySingle(clip);
}

void MenuPrompt::PlaySoundForward() const { Play(a_ButtonClickForward); }
void MenuPrompt::PlaySoundBackwards() const { Play(a_ButtonClickBackward); }

void MenuPrompt::AttachMenu(MenuScreenController* menu)
{
    // The waiting routine reads menu_ afresh, so without this cancel it would open its dialogue on
    // the new menu. Dropping leaving_ keeps the old menu's signal from ending a show meant for the
    // new one.
    CancelPending();
    disconnect(leaving_);
    menu_ = menu;
    if (menu)
        leaving_ = connect(menu, &MenuScreenController::menuLeaving, this, &MenuPrompt::CancelPending);
}

bool MenuPrompt::TutorialRunning(PlayerPrefsService& prefs) const
{
    // The stored step, read now: the tutorial's own flag is set later on the same menu load.
    return prefs.GetTutorialStep() < 10;
}

bool MenuPrompt::Check()
{
    // One pending show at a time (a second menu load within the delay adds none).
    if (Pending())
        return true;
    PlayerPrefsService* prefs = Prefs();
    if (!prefs)
        return false;
    // 1.
    if (TutorialRunning(*prefs) || Count(*prefs) >= maxRequests)
        return false;
    // 2.
    const Clock& clock = Clock::Get();
    const QDateTime last = LastDate(*prefs);
    // Calendar days, not hours: with a cooldown of 7, a prompt shown late on Monday evening may
    // return just after midnight on the next Monday.
    const qint64 days = Days::Between(clock.ToLocal(last).date(), clock.Today());
    if (days < requestCooldownDays)
        return false;
    // 3.
    if (MenuLoads(*prefs) < menuSceneLoadsBeforeOffer)
        return false;
    // 4.
    if (!menu_) {
        qCWarning(lcPrompts) << name_ << "is due but there is no menu to show it on";
        return false;
    }
    show_ = StartRoutine(Show());
    return true;
}

Routine MenuPrompt::Show()
{
    const QString name = name_;
    co_await WaitSeconds{showDialogueDelay};
    Log::Debug(name + QStringLiteral("() importantPopupOpen ?"));
    // menu_ is a QPointer and turns null when the menu is deleted, so it is tested again after
    // each wait. A popup that stays open makes this loop look again after every delay, without a
    // limit.
    while (menu_ && menu_->importantPopupOpen) {
        Log::Debug(name + QStringLiteral("() importantPopupOpen TRUE: wait.."));
        co_await WaitSeconds{showDialogueDelay};
    }
    // The menu went while waiting (menuLeaving ends this routine first; this is the backstop).
    if (!menu_ || menu_->IsDestroyed())
        co_return;
    Log::Debug(name + QStringLiteral("() importantPopupOpen FALSE: show.."));
    // Counted before the dialogue opens, so whatever that call or the shown signal sets off
    // already finds the new count, date and zeroed menu loads.
    if (PlayerPrefsService* prefs = Prefs())
        CountShowing(*prefs);
    OpenDialogue(*menu_);
    emit shown();
}

void MenuPrompt::CancelPending()
{
    if (show_.Running())
        Log::Debug(name_ + QStringLiteral("() cancelled: the menu is leaving"));
    show_.Stop();
}

// --- RateAppManager -------------------------------------------------------------------------------

RateAppManager::RateAppManager(QObject* parent, PromptCollaborators collaborators)
    : MenuPrompt(parent, collaborators, QStringLiteral("ShowRateApp"))
{
    maxRequests = 3;
    requestCooldownDays = 7;
    showDialogueDelay = 1.5;
    menuSceneLoadsBeforeOffer = 5;
}

void RateAppManager::AttachMenu(MenuScreenController* menu)
{
    MenuPrompt::AttachMenu(menu);
    if (menu) {
        connect(menu, &MenuScreenController::rateAppAccepted, this, [this] { OpenProjectPage(); });
        connect(menu, &MenuScreenController::rateAppOfferDisabled, this, &RateAppManager::RateAppDisableOffer);
    }
}

void RateAppManager::RateAppDisableOffer()
{
    // Far above maxRequests, so Check refuses at its first rule from then on.
    if (PlayerPrefsService* prefs = Prefs())
        prefs->SetRateAppRequestCount(turnedOffCount);
}

bool RateAppManager::OpenProjectPage()
{
    const bool opened = UrlOpener::Get().Open(QUrl(projectPage));
    if (!opened)
        qCWarning(lcPrompts) << "could not open the project page" << projectPage;
    else
        PlaySoundThanks();
    return opened;
}

void RateAppManager::PlaySoundThanks() const { Play(a_Thanks); }

int RateAppManager::Count(PlayerPrefsService& prefs) const { return prefs.GetRateAppRequestCount(); }
QDateTime RateAppManager::LastDate(PlayerPrefsService& prefs) const { return prefs.GetRateAppRequestLastDate(); }
int RateAppManager::MenuLoads(PlayerPrefsService& prefs) const { return prefs.GetRateAppMenuLoadedCount(); }

void RateAppManager::CountShowing(PlayerPrefsService& prefs) const
{
    // With a limit of 3 the count goes from 0 to 3 and the third showing is the last. Zeroing the
    // loads makes the next one wait for five more.
    prefs.AddRateAppRequestCount();
    prefs.SetRateAppRequestLastDate();
    prefs.SetRateAppMenuLoadedCount(0);
}

void RateAppManager::OpenDialogue(MenuScreenController& menu) const { menu.RateAppDialogueOpen(); }

} // namespace gv
