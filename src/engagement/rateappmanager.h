#pragma once
// The two prompts of the menu, "rate the app" and "build an own lesson", and the rules they share
// (MenuPrompt). A prompt is due when:
//   - the tutorial is not running (the stored step, not a flag the tutorial sets later on load),
//   - it was shown fewer than maxRequests times (9999 = the learner turned it off),
//   - at least requestCooldownDays calendar days lie between its last showing and today (the very
//     first check stores "now" as the last showing),
//   - the menu was loaded at least menuSceneLoadsBeforeOffer times since its last showing.
// A due prompt waits showDialogueDelay seconds (again while an important dialogue of the menu is
// open), then counts the showing and opens the menu's dialogue. One routine per prompt is pending
// at a time; when the menu goes (menuLeaving) it ends without counting anything.
//
//   // Composition: both managers live from the loading screen on; the menu attaches itself.
//   rate->AttachMenu(menu);  ownLesson->AttachMenu(menu);
//   // After every menu load (OnSceneLoad):
//   if (!rate->CheckShowRateApp()) ownLesson->CheckShowOwnLesson();
//   prefs->AddRateAppMenuLoadedCount(); prefs->AddOwnLessonMenuLoadedCount();
//
// On the desktop "rate the app" opens the project's page in the browser (OpenProjectPage; the
// address is `projectPage`, tests set another).
#include "menu/menuscreencontroller.h"
#include "platform/gameobject.h"
#include "platform/routine.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

namespace gv {

class AudioManager;
class MenuScreenController;
class PlayerPrefsService;

struct PromptCollaborators {
    PlayerPrefsService* prefs = nullptr;  // null: the live instance
    AudioManager* audio = nullptr;        // null: the live instance
};

class MenuPrompt : public GameObject {
    Q_OBJECT
public:
    static constexpr int turnedOffCount = 9999;

    // Layout settings (each prompt sets its own values).
    int maxRequests = 3;
    int requestCooldownDays = 7;
    double showDialogueDelay = 1.5;
    int menuSceneLoadsBeforeOffer = 5;

    // Follows the menu: its importantPopupOpen flag, its dialogue, its menuLeaving signal (and the
    // prompt's own signals of the menu: the offer turned off, the rating accepted).
    virtual void AttachMenu(MenuScreenController* menu);
    MenuScreenController* Menu() const { return menu_; }

    // Decides and, if due, starts the show routine; true when it started it (or one is pending).
    bool Check();
    bool Pending() const { return show_.Running(); }
public slots:
    // Ends a pending show routine without counting.
    void CancelPending();

public:

    QString a_ButtonClickForward = QStringLiteral("forward");
    QString a_ButtonClickBackward = QStringLiteral("backward");
    void PlaySoundForward() const;
    void PlaySoundBackwards() const;

signals:
    // The prompt's dialogue was opened (counted).
    void shown();

protected:
    MenuPrompt(QObject* parent, PromptCollaborators collaborators, QString name);
    PlayerPrefsService* Prefs() const;
    void Play(const QString& clip) const;

    virtual int Count(PlayerPrefsService& prefs) const = 0;
    virtual QDateTime LastDate(PlayerPrefsService& prefs) const = 0;
    virtual int MenuLoads(PlayerPrefsService& prefs) const = 0;
    // Count + 1, last date now, menu loads 0.
    virtual void CountShowing(PlayerPrefsService& prefs) const = 0;
    virtual void OpenDialogue(MenuScreenController& menu) const = 0;

private:
    Routine Show();
    bool TutorialRunning(PlayerPrefsService& prefs) const;

    PromptCollaborators collaborators_;
    QString name_;  // "ShowRateApp" / "ShowOwnLesson" in the log lines
    QPointer<MenuScreenController> menu_;
    QMetaObject::Connection leaving_;
    RoutineHandle show_;
};

class RateAppManager : public MenuPrompt, public SingleInstance<RateAppManager> {
    Q_OBJECT
public:
    // The project's page, where ratings and feedback go (README, "Feedback").
    static constexpr const char* defaultProjectPage = "https://codeberg.org/genuvo/genuvo";

    explicit RateAppManager(QObject* parent = nullptr, PromptCollaborators collaborators = {});

    void AttachMenu(MenuScreenController* menu) override;
    bool CheckShowRateApp() { return Check(); }
public slots:
    // Stores 9999 as the count: the prompt never shows again.
    void RateAppDisableOffer();
    // Opens projectPage in the browser; false when nothing could open it.
    bool OpenProjectPage();

public:
    QString a_Thanks = QStringLiteral("thanks");
    void PlaySoundThanks() const;

    QString projectPage = QString::fromLatin1(defaultProjectPage);

protected:
    int Count(PlayerPrefsService& prefs) const override;
    QDateTime LastDate(PlayerPrefsService& prefs) const override;
    int MenuLoads(PlayerPrefsService& prefs) const override;
    void CountShowing(PlayerPrefsService& prefs) const override;
    void OpenDialogue(MenuScreenController& menu) const override;
};

} // namespace gv
