#pragma once
// The tutorial: a first-time learner is led through the app by Tovik's dialogues, first in the
// menu, then through one tutorial round, then in the menu again. Its progress is the stored step
// "tutorialStep" plus the flag "tutorialGameDone":
//
//   0 to 3        menu dialogues before the round (dialogue 3 starts the tutorial round)
//   4             the round is due or running; the menu shows dialogue 3 again and its button
//                 starts the round without changing the step
//   5 to 9        menu dialogues after the round; the first shows after the crown has landed
//   9999          done (also after "Tutorial überspringen")
//
// A step that has no dialogue (beyond the last one of the layout) counts as done, so a shorter
// layout still finishes. Negative stored steps read as 0.
//
//   // Composition: the manager lives from the loading screen on; each screen attaches itself.
//   auto* tutorial = new TutorialManager(root, {prefs, audio, data});   // DontDestroyOnLoad
//   tutorial->AttachMenu(menu);      // menu build step: builds the menu dialogues under the menu
//   tutorial->AttachGame(game);      // game build step: builds the round's dialogues, SetTutorial
//   // OnSceneLoad: FindDialoguesInMenu() after "MenuScreen", ClearDialoguesInMenu() after "Game".
//
//   // QML: MenuTutorialLayer { menu: ... }   (reaches the manager through Tutorials.manager)
//   //      GameTutorialLayer { game: ... }
//   //      the layer draws every shown TutorialChild of tutorial.menuSteps / tutorial.gameSteps
//   //      and sends keys to tutorial.HandleKey(key, modifiers) while one is shown.
//
// Keys while a dialogue is shown: Enter/Space press its main button; Escape asks whether to skip
// the tutorial (Enter/Escape then keep going, the "Überspringen" button skips). Nothing is ever
// skipped by a single stray key.
#include "platform/gameobject.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "menu/menuscreencontroller.h"
#include "quiz/gamecontroller.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace gv {

class AudioManager;
class DataController;
class FullscreenFaderHelper;
class MenuScreenController;
class PlayerPrefsService;
class TutorialManager;

// What a dialogue's main button does (the layout's binding of the button to a handler).
enum class TutorialAction {
    Next,                   // OnClickNext: the next dialogue (menu: the step advances, not at 4)
    NextPostGame,           // OnClickNextPostGame: step + 1, the next dialogue
    StartGame,              // step 3: OnClickNext, then MenuScreenController::StartGameTutorial
    TraverseToOwnLessons,   // step + 1, walk to the own lessons; that dialogue shows when there
    TraverseToBooks,        // step + 1, walk up to the books; that dialogue shows there
    GameTutorialCompleted,  // the round's last dialogue: closes (the round has already stored it)
    TutorialCompleted,      // the last dialogue: the tutorial is done, the menu goes home
};

// Where a dialogue points (the view draws a hand there and places the card out of its way).
enum class TutorialPointer { None, ArticleButtons, NextButton };

// One dialogue of the tutorial: a panel with Tovik's text, its main button and the skip button.
// It is "shown" while it and its parents are active; it hides itself (or its panel) through its
// buttons.
class TutorialChild : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Tutorial dialogues are built by the tutorial")
    Q_PROPERTY(bool isGame READ IsGame CONSTANT)
    Q_PROPERTY(bool isPostGame READ IsPostGame NOTIFY postGameChanged)
    Q_PROPERTY(int myStep READ MyStep CONSTANT)
    Q_PROPERTY(gv::TextElement* myTitle READ MyTitle CONSTANT)
    Q_PROPERTY(gv::TextElement* myText READ MyText CONSTANT)
    Q_PROPERTY(gv::TextElement* keyHint READ KeyHint CONSTANT)
    Q_PROPERTY(gv::ButtonElement* nextButton READ NextButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* skipButton READ SkipButton CONSTANT)
    Q_PROPERTY(int pointer READ PointerInt CONSTANT)
    Q_PROPERTY(bool launchConfetti READ LaunchConfetti CONSTANT)
    Q_PROPERTY(gv::GameObject* confetti READ Confetti CONSTANT)

public:
    struct Setup {
        bool isGame = false;
        int myStep = 0;
        QString title;
        QString text;
        QString keyHint;              // the keys line under the text (may be empty)
        QString buttonLabel;
        TutorialAction action = TutorialAction::Next;
        TutorialPointer pointer = TutorialPointer::None;
        bool launchConfetti = false;
        GameObject* panel = nullptr;  // what the dialogue hides when it closes (null: itself)
    };

    TutorialChild(QObject* parent, TutorialManager* manager, const Setup& setup);

    bool IsGame() const { return isGame; }
    bool IsPostGame() const { return isPostGame; }
    int MyStep() const { return myStep; }
    TextElement* MyTitle() const { return myTitle_; }
    TextElement* MyText() const { return myText_; }
    TextElement* KeyHint() const { return keyHint_; }
    ButtonElement* NextButton() const { return nextButton_; }
    ButtonElement* SkipButton() const { return skipButton_; }
    TutorialAction Action() const { return action_; }
    TutorialPointer Pointer() const { return pointer_; }
    int PointerInt() const { return static_cast<int>(pointer_); }
    bool LaunchConfetti() const { return launchConfetti; }
    GameObject* Confetti() const { return confetti_; }
    GameObject* Panel() const { return panel_; }

    // Shows the dialogue (its panel and itself).
    void Show();
    // Hides the dialogue's panel.
    void Hide();

    // The button handlers.
    void OnClickNext();
    void OnClickNextPostGame();
    void OnClickTraverseToBooks();
    void OnClickTraverseToOwnLessons();
    void GameTutorialCompleted();
    void TutorialCompleted();
    void PlaySoundNext();

    bool isGame = false;
    bool isPostGame = false;
    int myStep = 0;
    bool launchConfetti = false;
    QString a_ButtonNext = QStringLiteral("forward");

signals:
    void postGameChanged();

protected:
    // The dialogue became visible: the round's first word in bold, the confetti, a dimmed menu
    // behind a dialogue after the round. Hidden: the confetti go.
    virtual void BecameVisible();
    void BecameHidden();
    TutorialManager* manager_;

private:
    void Clicked();

    TextElement* myTitle_;
    TextElement* myText_;
    TextElement* keyHint_;
    ButtonElement* nextButton_;
    ButtonElement* skipButton_;
    GameObject* confetti_;
    GameObject* panel_;
    TutorialAction action_;
    TutorialPointer pointer_;
};

// An invisible step: when it starts it shows the dialogue `nextTutorialStepToActivate`, advances
// the stored step and hides itself.
class TutorialChildDummy : public TutorialChild {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Tutorial steps are built by the tutorial")

public:
    TutorialChildDummy(QObject* parent, TutorialManager* manager, int step, TutorialChild* next);

    QPointer<TutorialChild> nextTutorialStepToActivate;

protected:
    void Start() override;              // made shown: it acts at its first frame
    void BecameVisible() override;      // shown again later: at once
};

struct TutorialCollaborators {
    PlayerPrefsService* prefs = nullptr;  // null: the live instance
    AudioManager* audio = nullptr;        // null: the live instance
    DataController* data = nullptr;       // null: the live instance
};

class TutorialManager : public GameObject, public SingleInstance<TutorialManager>, public GameTutorial {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TutorialManager is created with the loading screen")
    Q_PROPERTY(bool isTutorialActive READ IsTutorialActive NOTIFY stateChanged)
    Q_PROPERTY(int myGameStep READ MyGameStep NOTIFY stateChanged)
    Q_PROPERTY(QList<gv::TutorialChild*> menuSteps READ MenuStepsList NOTIFY stepsChanged)
    Q_PROPERTY(QList<gv::TutorialChild*> gameSteps READ GameStepsList NOTIFY stepsChanged)
    Q_PROPERTY(gv::TutorialChild* shownDialogue READ ShownDialogue NOTIFY shownChanged)
    Q_PROPERTY(bool skipQuestionOpen READ SkipQuestionOpen NOTIFY shownChanged)
    Q_PROPERTY(gv::ButtonElement* skipConfirmButton READ SkipConfirmButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* skipCancelButton READ SkipCancelButton CONSTANT)

public:
    // Layout settings.
    static constexpr int sortOrder = 3;
    static constexpr double dimAlpha = 0.3;
    static constexpr double fadeDuration = 0.25;
    static constexpr double completedFadeDuration = 0.3;
    static constexpr double traverseStepTime = 0.25;
    static constexpr int firstPostGameStep = 5;
    static constexpr int roundStep = 4;
    static constexpr int activeBelow = 10;
    static constexpr int completedStep = 9999;
    // How long the walk to the own lessons may take before the dialogue shows anyway.
    static constexpr double ownLessonsWaitLimit = 4.0;

    explicit TutorialManager(QObject* parent = nullptr, TutorialCollaborators collaborators = {});
    ~TutorialManager() override;

    // --- Screens ---
    // Builds the menu's dialogues under the menu and follows its signals (menuStarted,
    // tutorialStepAfterCrownFlight, ownLessonsChapterOpened). Also gives a newcomer before the
    // tutorial round the round's 3 hearts, so the menu never shows an empty heart bar first.
    void AttachMenu(MenuScreenController* menu);
    // Builds the round's dialogues (the intro, and one inside each of the round's popups) and
    // hands this manager to the round.
    void AttachGame(GameController* game);

    // --- The operations of the tutorial ---
    void FindDialoguesInMenu();
public slots:
    void ShowCurrentStepMenu();
    // The menu has opened the own lessons' chapter (the walk of OnClickTraverseToOwnLessons).
    void OwnLessonsChapterOpened();

public:
    void ClearDialoguesInMenu();
    void FindDialoguesInGame(GameController* game) override;
    void ClearDialoguesInGame();
    void ShowStepAfterCrownFlight();
    void ShowStepForLessonDialogue();
    void ShowCurrentStepGame() override;
    // The dialogue of the stored step (step 4: dialogue 3).
    void ShowStoredStep();
    void NextStep();
    void NextStepGame();
    // The round's dialogue `fromStep` was closed: myGameStep becomes at least fromStep + 1.
    void NextStepGame(int fromStep);
    void NextStepPostGame();
    // nextShowsNow: the next dialogue follows at once, so the dimming stays.
    void NextStepPostGame(bool nextShowsNow);
    // Dialogue 3's button: the tutorial round (MenuScreenController::StartGameTutorial).
    void StartTutorialRound();
    void OnClickTraverseToBooks();
    void OnClickTraverseToOwnLessons();
    // The tutorial round has been rewarded (the round-over screen, when it stores the reward):
    // "tutorialGameDone", and the step becomes 5. Once; later calls change nothing.
    void TutorialRoundRewarded() override;
    // The round's last dialogue: as TutorialRoundRewarded, then the round's dialogues are let go.
    void GameTutorialCompleted();
    void TutorialCompleted();
    void DisableInputBlocker();
    // "Tutorial überspringen": done at once, also the round (no tutorial round follows).
    Q_INVOKABLE void SkipTutorial();
    Q_INVOKABLE void OpenSkipQuestion();
    Q_INVOKABLE void CloseSkipQuestion();

    // Keys for the shown dialogue; false when none is shown (the key goes on to the screen).
    Q_INVOKABLE bool HandleKey(int key, int modifiers);

    // --- State ---
    bool IsTutorialActive() const { return isTutorialActive; }
    int MyGameStep() const override { return myGameStep; }
    // The stored step (negative read as 0); the tutorial runs while it is below 10.
    int StoredStep() const;
    bool TutorialRunning() const { return StoredStep() < activeBelow; }
    TutorialChild* ShownDialogue() const;
    bool SkipQuestionOpen() const { return skipQuestionOpen_; }
    ButtonElement* SkipConfirmButton() const { return skipConfirm_; }
    ButtonElement* SkipCancelButton() const { return skipCancel_; }
    QList<TutorialChild*> MenuStepsList() const;
    QList<TutorialChild*> GameStepsList() const;
    MenuScreenController* Menu() const { return menu_; }
    GameController* Game() const { return game_; }

    bool isTutorialActive = false;
    int myGameStep = 0;
    QList<QPointer<TutorialChild>> menuTutorialSteps;
    QList<QPointer<TutorialChild>> gameTutorialSteps;
    QPointer<GameObject> inputBlocker;

    // Shows the menu dialogue of `step` (dims from step 5 on); false when there is none, in which
    // case a post-game step counts as done.
    bool ShowMenuStep(int step);
    void PlaySingle(const QString& clip) const;
    void NotifyShown();
    // Dims the menu for a dialogue (sort order 3, 0.3, 0.25 s) unless it is dimmed so already.
    void DimMenu() const;

signals:
    void stateChanged();
    void stepsChanged();
    void shownChanged();
    // The tutorial has been completed or skipped.
    void tutorialCompleted();

private:
    PlayerPrefsService* Prefs() const;
    DataController* Data() const;
    FullscreenFaderHelper* MenuFader() const;
    FullscreenFaderHelper* GameFader() const;
    void Dim(FullscreenFaderHelper* fader) const;
    void SetStoredStep(int step);
    bool ReturnWalkPending() const;
    void HideMenuDialogues();
    void ShowInputBlocker(bool shown);
    Routine OnClickTraverseToBooksDo();

    TutorialCollaborators collaborators_;
    QPointer<MenuScreenController> menu_;
    QPointer<GameObject> menuRoot_;
    QPointer<GameController> game_;
    QPointer<GameObject> gameRoot_;
    ButtonElement* skipConfirm_;
    ButtonElement* skipCancel_;
    QList<QPointer<TutorialChild>> menuBuilt_;  // every dialogue built for the menu, by step
    QList<QPointer<TutorialChild>> gameBuilt_;  // every dialogue built for the round, by step
    bool collected_ = false;
    bool skipQuestionOpen_ = false;
    bool ownLessonsOpened_ = false;
    bool waitingForOwnLessons_ = false;
    RoutineHandle traverse_;
    RoutineHandle ownLessonsWait_;
};

// The window's way to the tutorial (which the loading screen creates later than the window):
// property TutorialManager tutorial: Tutorials.manager in the tutorial layers.
class Tutorials : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(gv::TutorialManager* manager READ Manager NOTIFY managerChanged)

public:
    static Tutorials& Get();
    static Tutorials* create(QQmlEngine*, QJSEngine*);
    TutorialManager* Manager() const { return manager_; }
    void Set(TutorialManager* manager);

signals:
    void managerChanged();

private:
    Tutorials() = default;
    QPointer<TutorialManager> manager_;
};

} // namespace gv
