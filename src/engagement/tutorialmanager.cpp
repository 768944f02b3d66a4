/*
 * Runs a newcomer's guided tour as a chain of dialogues, first over the menu, then inside one
 * round, then over the menu again. A click on a dialogue reaches Clicked, which picks a handler;
 * the handler hides the dialogue, has the manager advance the step and, in the menu, leads to the
 * next dialogue. Menu progress is kept in the preferences, while the round counts in myGameStep,
 * which starts again at 0 when its dialogues are collected. A screen must be attached before its
 * dialogues are collected into a list indexed by step, and only collected ones can be shown by
 * step. Visibility changes end in NotifyShown, so the view reads ShownDialogue again.
 */
#include "tutorialmanager.h"

#include "content/datacontroller.h"
#include "engagement/tutoriallayout.h"
#include "menu/fullscreenfaderhelper.h"
#include "menu/menuscreencontroller.h"
#include "platform/log.h"
#include "quiz/audiomanager.h"
#include "settings/playerprefsservice.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcTutorial, "genuvo.tutorial")

namespace gv {

// --- TutorialChild --------------------------------------------------------------------------------

TutorialChild::TutorialChild(QObject* parent, TutorialManager* manager, const Setup& setup)
    : GameObject(parent, QStringLiteral("TutorialChild")),
      isGame(setup.isGame),
      myStep(setup.myStep),
      launchConfetti(setup.launchConfetti),
      manager_(manager),
      myTitle_(new TextElement(this)),
      myText_(new TextElement(this)),
      keyHint_(new TextElement(this)),
      nextButton_(new ButtonElement(this)),
      skipButton_(new ButtonElement(this)),
      confetti_(new GameObject(this)),
      panel_(setup.panel ? setup.panel : this),
      action_(setup.action),
      pointer_(setup.pointer)
{
    myTitle_->SetText(setup.title);
    myText_->SetText(setup.text);
    keyHint_->SetText(setup.keyHint);
    keyHint_->SetActive(!setup.keyHint.isEmpty());
    nextButton_->SetLabel(setup.buttonLabel);
    skipButton_->SetLabel(QStringLiteral("Tutorial überspringen"));
    // The round's dialogues are short and part of the round; skipping is offered in the menu
    // (not on the last dialogue, which ends the tutorial anyway).
    skipButton_->SetActive(!isGame && action_ != TutorialAction::TutorialCompleted);
    confetti_->SetActive(false);
    connect(nextButton_, &ButtonElement::clicked, this, &TutorialChild::Clicked);
    // At once when the dialogue (or the popup it sits in) shows or hides, not a frame later.
    connect(this, &GameObject::shownChanged, this, [this] {
        // The call is virtual, so a TutorialChildDummy runs its own override from here.
        if (IsActiveInHierarchy())
            BecameVisible();
        else
            BecameHidden();
    });
    connect(skipButton_, &ButtonElement::clicked, this, [this] {
        if (manager_)
            manager_->SkipTutorial();
    });
}

void TutorialChild::Show()
{
    // With a separate panel, such as a popup around the dialogue, both must be active before the
    // dialogue counts as shown. Hide switches off only the panel, so on a later showing this line
    // is what brings the dialogue back.
    if (panel_ != this)
        panel_->SetActive(true);
    SetActive(true);
    if (manager_)
        manager_->NotifyShown();
}

// The dialogue's own active flag stays set when the panel is another object. The dialogue
// therefore returns by itself, and BecameVisible runs again, whenever the round shows that popup
// again.
void TutorialChild::Hide()
{
    panel_->SetActive(false);
    if (manager_)
        manager_->NotifyShown();
}

void TutorialChild::BecameVisible()
{
    if (!manager_)
        return;
    // 1. The round's first dialogue names the word shown now, in bold.
    if (isGame && myStep == 0) {
        if (GameController* game = manager_->Game()) {
            // The text on screen wins; the singular form stands in while the word field is still
            // empty. If both are empty, the text given at construction stays.
            const QString word = game->WordText()->Text().isEmpty() ? game->CurrentWord().nominativSingular
                                                                     : game->WordText()->Text();
            if (!word.isEmpty())
                myText_->SetText(QStringLiteral("<b>") + word + QStringLiteral("</b>"));
        }
    }
    // 2.
    if (launchConfetti)
        confetti_->SetActive(true);
    // 3. A menu dialogue after the round dims the menu behind it.
    if (!isGame && myStep > TutorialManager::roundStep) {
        // Set at the first showing and not reset, so postGameChanged is emitted at most once for a
        // dialogue. With roundStep 4, dialogue 5 is the first to get here.
        if (!isPostGame) {
            isPostGame = true;
            emit postGameChanged();
        }
        manager_->DimMenu();
    }
    manager_->NotifyShown();
}

void TutorialChild::BecameHidden()
{
    // Switched off so that the next showing turns the confetti on again from an inactive state.
    confetti_->SetActive(false);
    if (manager_)
        manager_->NotifyShown();
}

void TutorialChild::Clicked()
{
    if (!manager_)
        return;
    switch (action_) {
    case TutorialAction::Next:
        OnClickNext();
        break;
    case TutorialAction::StartGame:
        // The step has to be stored before the round starts: StartTutorialRound may fall back to
        // SkipTutorial, which writes 9999, and an advance after that would change the finished
        // value.
        OnClickNext();
        manager_->StartTutorialRound();
        break;
    case TutorialAction::NextPostGame:
        OnClickNextPostGame();
        break;
    case TutorialAction::TraverseToOwnLessons:
        OnClickTraverseToOwnLessons();
        break;
    case TutorialAction::TraverseToBooks:
        OnClickTraverseToBooks();
        break;
    case TutorialAction::GameTutorialCompleted:
        OnClickNext();
        GameTutorialCompleted();
        break;
    case TutorialAction::TutorialCompleted:
        PlaySoundNext();
        TutorialCompleted();
        break;
    }
}

// In the round this only closes the dialogue and moves myGameStep on; the next one appears with
// its popup or through ShowCurrentStepGame. In the menu it advances the stored step and shows the
// following dialogue itself.
void TutorialChild::OnClickNext()
{
    if (isGame) {
        manager_->NextStepGame(myStep);
        if (myStep == 0)
            if (GameController* game = manager_->Game())
                game->TutorialHandArticles(true);
        Hide();
    } else {
        // Read before NextStep, which would change the answer. At stored step 3 this is false and
        // the step becomes 4; when dialogue 3 is shown again at step 4 it is true and the step
        // stays, since 5 would count the round as played. For StartGame nothing more is shown,
        // because ShowStoredStep maps 4 back to dialogue 3.
        const bool roundDue = manager_->StoredStep() == TutorialManager::roundStep;
        if (!roundDue)
            manager_->NextStep();
        Hide();
        // The next dialogue, unless this one starts the round.
        if (action_ != TutorialAction::StartGame && !roundDue)
            manager_->ShowStoredStep();
    }
    PlaySoundNext();
}

void TutorialChild::OnClickNextPostGame()
{
    Hide();
    // Must come before ShowStoredStep, which reads the advanced step: closing dialogue 5 stores 6,
    // and dialogue 6 shows.
    manager_->NextStepPostGame(true);
    PlaySoundNext();
    manager_->ShowStoredStep();
}

void TutorialChild::OnClickTraverseToBooks()
{
    Hide();
    // The dimming is lifted for the walk, and the stored step already names the dialogue that
    // shows on arrival.
    manager_->NextStepPostGame(false);
    PlaySoundNext();
    manager_->OnClickTraverseToBooks();
}

void TutorialChild::OnClickTraverseToOwnLessons()
{
    Hide();
    // The step advances before the walk begins, because the chapter's signal may arrive during the
    // walk and shows whatever step is stored then.
    manager_->NextStepPostGame(false);
    PlaySoundNext();
    manager_->OnClickTraverseToOwnLessons();
}

void TutorialChild::GameTutorialCompleted()
{
    manager_->GameTutorialCompleted();
}

void TutorialChild::TutorialCompleted()
{
    Hide();
    manager_->TutorialCompleted();
}

void TutorialChild::PlaySoundNext()
{
    if (manager_)
        manager_->PlaySingle(a_ButtonNext);
}

// --- TutorialChildDummy ---------------------------------------------------------------------------

TutorialChildDummy::TutorialChildDummy(QObject* parent, TutorialManager* manager, int step, TutorialChild* next)
    : TutorialChild(parent, manager, Setup{false, step, {}, {}, {}, {}, TutorialAction::Next, TutorialPointer::None, false, nullptr}),
      nextTutorialStepToActivate(next)
{
}

// An object that is active from its creation gets no change of visibility to react to, so the
// first frame triggers the step.
void TutorialChildDummy::Start() { BecameVisible(); }

void TutorialChildDummy::BecameVisible()
{
    // The step hides itself at the end, so a second trigger for the same showing, for example
    // Start after shownChanged, stops here and the stored step advances once.
    if (!manager_ || !IsActiveInHierarchy())
        return;
    if (nextTutorialStepToActivate)
        nextTutorialStepToActivate->Show();
    manager_->NextStep();
    SetActive(false);
}

// --- TutorialManager ------------------------------------------------------------------------------

TutorialManager::TutorialManager(QObject* parent, TutorialCollaborators collaborators)
    : GameObject(parent),
      collaborators_(collaborators),
      skipConfirm_(new ButtonElement(this)),
      skipCancel_(new ButtonElement(this))
{
    skipConfirm_->SetLabel(QStringLiteral("Überspringen"));
    skipCancel_->SetLabel(QStringLiteral("Weiter mit dem Tutorial"));
    connect(skipConfirm_, &ButtonElement::clicked, this, &TutorialManager::SkipTutorial);
    connect(skipCancel_, &ButtonElement::clicked, this, &TutorialManager::CloseSkipQuestion);
    // Makes the manager reachable from QML, where bindings to Tutorials.manager update through
    // managerChanged.
    Tutorials::Get().Set(this);
}

TutorialManager::~TutorialManager()
{
    // A newer manager may have registered in the meantime and must stay. The explicit Set is
    // needed although the hub holds a QPointer: that pointer would turn null without emitting
    // managerChanged.
    if (Tutorials::Get().Manager() == this)
        Tutorials::Get().Set(nullptr);
}

// The live instance is looked up at each call rather than kept, so one created after this manager
// is still found. The result can be null, and callers check for it.
PlayerPrefsService* TutorialManager::Prefs() const
{
    return collaborators_.prefs ? collaborators_.prefs : PlayerPrefsService::Instance();
}

DataController* TutorialManager::Data() const
{
    return collaborators_.data ? collaborators_.data : DataController::Instance();
}

FullscreenFaderHelper* TutorialManager::MenuFader() const { return menu_ ? menu_->Fader() : nullptr; }
FullscreenFaderHelper* TutorialManager::GameFader() const { return game_ ? game_->Fader() : nullptr; }

void TutorialManager::PlaySingle(const QString& clip) const
{
    AudioManager* audio = collaborators_.audio ? collaborators_.audio : AudioManager::instance;
    if (audio && !clip.isEmpty())
        audio->PlaySingle(clip);
}

int TutorialManager::StoredStep() const
{
    PlayerPrefsService* prefs = Prefs();
    // Without preferences the step reads as 0, so the tutorial counts as running from its start.
    return prefs ? std::max(0, prefs->tutorialStep) : 0;
}

void TutorialManager::SetStoredStep(int step)
{
    if (PlayerPrefsService* prefs = Prefs())
        prefs->SetTutorialStep(step);
    emit stateChanged();
}

// --- Screens --------------------------------------------------------------------------------------

void TutorialManager::AttachMenu(MenuScreenController* menu)
{
    if (!menu)
        return;
    menu_ = menu;
    menuBuilt_.clear();
    menuRoot_ = BuildMenuTutorial(menu, this);
    // Searches all levels below the root. The order found need not follow the steps, hence the
    // sort.
    for (TutorialChild* child : menuRoot_->findChildren<TutorialChild*>())
        menuBuilt_.append(child);
    std::sort(menuBuilt_.begin(), menuBuilt_.end(),
              [](const QPointer<TutorialChild>& a, const QPointer<TutorialChild>& b) { return a->myStep < b->myStep; });
    // The indexed list may still hold the previous menu's dialogues. Until FindDialoguesInMenu has
    // run for this menu, ShowMenuStep refuses to show anything.
    menuTutorialSteps.clear();
    collected_ = false;
    // A newcomer before the tutorial round holds the round's 3 hearts already, so the menu never
    // shows an empty heart bar first.
    if (PlayerPrefsService* prefs = Prefs()) {
        // Hearts are only raised: 1 becomes 3, while 5 stays 5.
        if (!prefs->GetTutorialGameDone() && StoredStep() < activeBelow && prefs->GetHeart() < 3)
            prefs->SetHeart(3);
    }
    connect(menu, &MenuScreenController::menuStarted, this, &TutorialManager::ShowCurrentStepMenu);
    connect(menu, &MenuScreenController::tutorialStepAfterCrownFlight, this, [this] {
        if (isTutorialActive)
            ShowStepAfterCrownFlight();
    });
    connect(menu, &MenuScreenController::ownLessonsChapterOpened, this, &TutorialManager::OwnLessonsChapterOpened);
    emit stepsChanged();
}

void TutorialManager::OwnLessonsChapterOpened()
{
    ownLessonsOpened_ = true;
    // A learner who opens the own lessons without being led there triggers nothing, since only
    // OnClickTraverseToOwnLessons sets the waiting flag.
    if (isTutorialActive && waitingForOwnLessons_)
        ShowStepForLessonDialogue();
}

void TutorialManager::AttachGame(GameController* game)
{
    if (!game)
        return;
    game_ = game;
    gameBuilt_.clear();
    gameRoot_ = BuildGameTutorial(game, this);
    // Searches the whole game rather than gameRoot_, because only the first dialogue hangs under
    // that root and the others sit inside the popups.
    for (TutorialChild* child : game->findChildren<TutorialChild*>())
        gameBuilt_.append(child);
    std::sort(gameBuilt_.begin(), gameBuilt_.end(),
              [](const QPointer<TutorialChild>& a, const QPointer<TutorialChild>& b) { return a->myStep < b->myStep; });
    game->SetTutorial(this);
    emit stepsChanged();
}

void TutorialManager::FindDialoguesInMenu()
{
    // A damaged negative step starts the tutorial from its beginning.
    if (PlayerPrefsService* prefs = Prefs(); prefs && prefs->GetTutorialStep() < 0) {
        qCWarning(lcTutorial) << "stored tutorial step" << prefs->tutorialStep << "is negative; starting at 0";
        prefs->SetTutorialStep(0);
    }
    isTutorialActive = StoredStep() < activeBelow;
    menuTutorialSteps.clear();
    // The list is as long as the highest step plus one, with null where a step has no dialogue.
    // Menu dialogues 0 to 3 and 5 to 9 give length 10 with slot 4 empty. Should two dialogues
    // share a step, the later one in menuBuilt_ takes the slot.
    int length = 0;
    for (const QPointer<TutorialChild>& child : menuBuilt_)
        if (child)
            length = std::max(length, child->myStep + 1);
    menuTutorialSteps.resize(length);
    for (const QPointer<TutorialChild>& child : menuBuilt_)
        if (child && child->myStep >= 0)
            menuTutorialSteps[child->myStep] = child;
    inputBlocker = menu_ ? menu_->InputBlocker() : nullptr;
    collected_ = true;
    emit stateChanged();
}

// The built dialogues stay in menuBuilt_; only the index goes. The next ShowCurrentStepMenu sees
// collected_ as false and fills it again.
void TutorialManager::ClearDialoguesInMenu()
{
    menuTutorialSteps.clear();
    collected_ = false;
}

void TutorialManager::FindDialoguesInGame(GameController* game)
{
    // Attaching builds a new set of dialogues, so a game that is already attached is not attached
    // again.
    if (game && game != game_)
        AttachGame(game);
    gameTutorialSteps.clear();
    int length = 0;
    for (const QPointer<TutorialChild>& child : gameBuilt_)
        if (child)
            length = std::max(length, child->myStep + 1);
    gameTutorialSteps.resize(length);
    for (const QPointer<TutorialChild>& child : gameBuilt_)
        if (child && child->myStep >= 0)
            gameTutorialSteps[child->myStep] = child;
    myGameStep = 0;
    emit stateChanged();
}

void TutorialManager::ClearDialoguesInGame()
{
    // With the list empty, ShowCurrentStepGame returns without showing or dimming anything.
    // ShownDialogue still finds a dialogue that is on screen, since it reads gameBuilt_.
    gameTutorialSteps.clear();
}

// --- Showing --------------------------------------------------------------------------------------

bool TutorialManager::ReturnWalkPending() const
{
    // True while the menu walks back to the lesson just played, or while that walk is still to
    // come: the request is set and book, chapter and lesson are all known. A single index of -1
    // means there is no place to walk to.
    if (menu_ && menu_->ReturnWalkRunning())
        return true;
    DataController* data = Data();
    return data && data->traverseToPreviousLesson && data->previousRoundBookIndex != -1
        && data->previousRoundChapterIndex != -1 && data->previousRoundLessonIndex != -1;
}

void TutorialManager::ShowCurrentStepMenu()
{
    if (!menu_)
        return;
    if (!collected_)
        FindDialoguesInMenu();
    const int step = StoredStep();
    if (step >= activeBelow)
        return;
    if (step == roundStep) {
        ShowMenuStep(roundStep - 1);
    } else if (!(step == firstPostGameStep && ReturnWalkPending())) {
        // The dialogue appears after the crown flight in that case.
        ShowMenuStep(step);
    }
    // ShowMenuStep may have just completed the tutorial for lack of a dialogue. The local step is
    // then out of date, but isTutorialActive is false and keeps the background from being switched
    // on again.
    if (step <= roundStep && isTutorialActive)
        menu_->SetTutorialBackground(true);
}

// Unlike ShowCurrentStepMenu, this neither collects the dialogues nor holds back step 5 for a
// pending return walk, so callers use it once the menu has arrived.
void TutorialManager::ShowStoredStep()
{
    const int step = StoredStep();
    if (step >= activeBelow)
        return;
    ShowMenuStep(step == roundStep ? roundStep - 1 : step);
}

void TutorialManager::ShowStepAfterCrownFlight() { ShowStoredStep(); }

void TutorialManager::ShowStepForLessonDialogue()
{
    // Either the chapter's signal or the time limit gets here first. Clearing the flag makes the
    // other one do nothing, so the dialogue shows once.
    waitingForOwnLessons_ = false;
    ownLessonsWait_.Stop();
    DimMenu();
    ShowStoredStep();
}

bool TutorialManager::ShowMenuStep(int step)
{
    // No menu with its dialogues now (the screen is changing): nothing to show, nothing is done.
    if (!collected_ || !menu_ || menu_->IsDestroyed())
        return false;
    TutorialChild* child = step >= 0 && step < menuTutorialSteps.size() ? menuTutorialSteps[step].data() : nullptr;
    if (!child || child->IsDestroyed()) {
        // A step without a dialogue (beyond the last one of the layout) counts as done.
        qCWarning(lcTutorial) << "no tutorial dialogue for step" << step << "; the tutorial counts as done";
        // With a layout ending at 7, advancing to 8 lands here and finishes the tutorial. A gap
        // before the round ends it too, except step 4, which callers map to 3.
        TutorialCompleted();
        return false;
    }
    // A skip question left open would otherwise lie over the new dialogue.
    CloseSkipQuestion();
    // The tutorial's layer keeps the menu behind the dialogue from reacting (the menu's own input
    // blocker would cover the dialogue too).
    child->Show();
    return true;
}

void TutorialManager::ShowCurrentStepGame()
{
    // Checked before dimming, because the dimming is lifted when a dialogue closes, and without a
    // dialogue the round would stay dark.
    if (myGameStep < 0 || myGameStep >= gameTutorialSteps.size() || !gameTutorialSteps[myGameStep])
        return;
    Dim(GameFader());
    gameTutorialSteps[myGameStep]->Show();
}

// The fader is left alone only if it is active with exactly this opacity and sort order; any other
// state is replaced. The comparison of doubles relies on AlphaTarget returning the value given to
// EnableFader unchanged.
void TutorialManager::Dim(FullscreenFaderHelper* fader) const
{
    if (!fader)
        return;
    // Already dimmed for a dialogue: stays as it is (no flicker from one dialogue to the next).
    if (fader->FaderImage()->IsActive() && fader->AlphaTarget() == dimAlpha && fader->SortOrder() == sortOrder)
        return;
    fader->EnableFader(sortOrder, dimAlpha, fadeDuration);
}

void TutorialManager::DimMenu() const { Dim(MenuFader()); }

void TutorialManager::ShowInputBlocker(bool shown)
{
    if (inputBlocker)
        inputBlocker->SetActive(shown);
}

void TutorialManager::DisableInputBlocker() { ShowInputBlocker(false); }

// --- Steps ----------------------------------------------------------------------------------------

void TutorialManager::NextStep()
{
    if (PlayerPrefsService* prefs = Prefs())
        prefs->TutorialStepNext();
    emit stateChanged();
}

// If dialogue 2 closes while myGameStep is 1, the step becomes 3. If dialogue 2 is shown and
// closed again, max(3, 3) leaves it at 3, and closing dialogue 1 late gives max(3, 2), also 3.
void TutorialManager::NextStepGame(int fromStep)
{
    // One step per dialogue: a dialogue shown a second time (the rules with every showing of the
    // word) does not push the round's later dialogues aside.
    myGameStep = std::max(myGameStep, fromStep + 1);
    if (FullscreenFaderHelper* fader = GameFader())
        fader->DisableFader(fadeDuration);
    Log::Debug(QStringLiteral("myGameStep: ") + QString::number(myGameStep));
    emit stateChanged();
}

void TutorialManager::NextStepGame() { NextStepGame(myGameStep); }

void TutorialManager::NextStepPostGame(bool nextShowsNow)
{
    NextStep();
    // The next dialogue shows at once: the screen stays dimmed between the two.
    const int step = StoredStep();
    // The dimming stays only if the next slot holds a living dialogue. StoredStep is not negative,
    // so the index needs only its upper bound checked.
    const bool keepDim = nextShowsNow && step < menuTutorialSteps.size() && menuTutorialSteps[step]
        && !menuTutorialSteps[step]->IsDestroyed();
    if (!keepDim)
        if (FullscreenFaderHelper* fader = MenuFader())
            fader->DisableFader(fadeDuration);
    Log::Debug(QStringLiteral("next step post game"));
}

void TutorialManager::NextStepPostGame() { NextStepPostGame(false); }

void TutorialManager::StartTutorialRound()
{
    if (!menu_)
        return;
    menu_->StartGameTutorial();
    // Asked directly after the call, so StartGameTutorial has to mark the load as pending before
    // it returns. Otherwise a round that is about to start would be taken for a missing one, and
    // the tutorial would end.
    if (!menu_->LoadPending()) {
        // No first lesson to play (content without it): the round is skipped, not the learner.
        qCWarning(lcTutorial) << "the tutorial round could not start; the tutorial ends here";
        SkipTutorial();
    }
}

void TutorialManager::OnClickTraverseToBooks()
{
    // A walk still waiting is stopped first, so that two routines don't both show the dialogue.
    traverse_.Stop();
    traverse_ = StartRoutine(OnClickTraverseToBooksDo());
}

Routine TutorialManager::OnClickTraverseToBooksDo()
{
    // Read before the walk, which changes the level. Each level takes 0.25 s, so from level 3 the
    // wait is 0.75 s; at level 0 the menu is already at the books and the dialogue shows without
    // waiting.
    const int level = menu_ ? menu_->GetMyMenuLevel() : 0;
    if (level != 0 && menu_) {
        menu_->TraverseToBooksFromTutorial(traverseStepTime);
        Log::Debug(QStringLiteral("wait time:") + QString::number(level * traverseStepTime));
        co_await WaitSeconds{level * traverseStepTime};
    }
    Log::Debug(QStringLiteral("done waiting"));
    // The tutorial may have ended during the wait, and dimming the menu then would leave it dark
    // with no dialogue.
    if (!isTutorialActive)
        co_return;
    DimMenu();
    ShowStoredStep();
}

void TutorialManager::OnClickTraverseToOwnLessons()
{
    if (!menu_)
        return;
    ownLessonsOpened_ = false;
    // Set before the walk starts, because the chapter may open while StartRoutine is still
    // running. OwnLessonsChapterOpened then shows the dialogue and clears the flag, and no time
    // limit is started below.
    waitingForOwnLessons_ = true;
    // The menu's walk: closes what is open, goes up to the books, then into the own lessons
    // (after the crown flight the menu is at the lessons, where a step down would start a round).
    menu_->StartRoutine(menu_->OwnLessonGoToOwnLessons());
    // The own lessons' chapter opens after its walk; should it not open (no such chapter), the
    // dialogue shows where the menu is rather than never.
    if (waitingForOwnLessons_) {
        ownLessonsWait_.Stop();
        // The manager is passed as a parameter, not captured. A coroutine copies its parameters
        // into its frame, while captures live in the lambda object, which is gone after this
        // statement, long before the wait ends.
        ownLessonsWait_ = StartRoutine([](TutorialManager* self) -> Routine {
            co_await WaitSeconds{ownLessonsWaitLimit};
            if (self->waitingForOwnLessons_ && self->isTutorialActive) {
                qCWarning(lcTutorial) << "the own lessons did not open; the tutorial goes on where the menu is";
                self->ShowStepForLessonDialogue();
            }
        }(this));
    }
}

void TutorialManager::TutorialRoundRewarded()
{
    PlayerPrefsService* prefs = Prefs();
    // The flag makes this a one-time step. A stored step below 5 is raised to 5, so 2 becomes 5,
    // and a later one is kept.
    if (!prefs || prefs->GetTutorialGameDone())
        return;
    prefs->SetTutorialGameDone(true);
    // The round ends the round's step whatever came before: 4 becomes 5 (a round played from an
    // earlier step does not leave the tutorial waiting at 4 for a round that never comes again).
    if (StoredStep() < firstPostGameStep)
        prefs->SetTutorialStep(firstPostGameStep);
    emit stateChanged();
}

void TutorialManager::GameTutorialCompleted()
{
    // Returns early if the round has already stored its reward; otherwise closing the last
    // dialogue stores it.
    TutorialRoundRewarded();
    ClearDialoguesInGame();
}

void TutorialManager::TutorialCompleted()
{
    DisableInputBlocker();
    if (FullscreenFaderHelper* fader = MenuFader())
        fader->DisableFader(completedFadeDuration);
    // The final step and the inactive flag are set before the dialogues hide and the menu goes
    // home. Whatever those calls trigger, such as ShowCurrentStepMenu, then finds the tutorial
    // over and shows nothing.
    SetStoredStep(completedStep);
    isTutorialActive = false;
    waitingForOwnLessons_ = false;
    // Both waits end in showing a dialogue, so neither may outlive the tutorial.
    ownLessonsWait_.Stop();
    traverse_.Stop();
    skipQuestionOpen_ = false;
    HideMenuDialogues();
    if (menu_) {
        menu_->SetTutorialBackground(false);
        menu_->HomeButton();
    }
    emit stateChanged();
    emit shownChanged();
    emit tutorialCompleted();
}

void TutorialManager::SkipTutorial()
{
    Log::Debug(QStringLiteral("tutorial skipped"));
    PlaySingle(QStringLiteral("backward"));
    // Only the flag is set here, not the step, since TutorialCompleted writes 9999 next. A later
    // TutorialRoundRewarded sees the flag and returns, so it can't reopen the tutorial at 5.
    if (PlayerPrefsService* prefs = Prefs())
        prefs->SetTutorialGameDone(true);
    TutorialCompleted();
}

void TutorialManager::HideMenuDialogues()
{
    for (const QPointer<TutorialChild>& child : menuBuilt_)
        if (child)
            child->Hide();
}

void TutorialManager::OpenSkipQuestion()
{
    if (skipQuestionOpen_ || !ShownDialogue() || ShownDialogue()->isGame)
        return;
    skipQuestionOpen_ = true;
    emit shownChanged();
}

void TutorialManager::CloseSkipQuestion()
{
    if (!skipQuestionOpen_)
        return;
    skipQuestionOpen_ = false;
    emit shownChanged();
}

void TutorialManager::NotifyShown()
{
    // The question belongs to a dialogue and closes with it. This also runs between hiding one
    // dialogue and showing the next.
    if (!ShownDialogue())
        skipQuestionOpen_ = false;
    emit shownChanged();
}

TutorialChild* TutorialManager::ShownDialogue() const
{
    // The round's dialogues come first, then the menu's, each by rising step, and the first
    // visible one wins. The panel is checked separately because it can be another object than the
    // dialogue, and IsDestroyed because a QPointer turns null only when the object is deleted.
    for (const auto* list : {&gameBuilt_, &menuBuilt_})
        for (const QPointer<TutorialChild>& child : *list)
            if (child && !child->IsDestroyed() && child->IsActiveInHierarchy() && child->Panel()->IsActiveInHierarchy())
                return child;
    return nullptr;
}

// Positions are not steps: without a dialogue for step 4, dialogue 5 stands at index 4. Readers
// should use myStep.
QList<TutorialChild*> TutorialManager::MenuStepsList() const
{
    QList<TutorialChild*> out;
    for (const QPointer<TutorialChild>& child : menuBuilt_)
        if (child)
            out.append(child);
    return out;
}

QList<TutorialChild*> TutorialManager::GameStepsList() const
{
    QList<TutorialChild*> out;
    for (const QPointer<TutorialChild>& child : gameBuilt_)
        if (child)
            out.append(child);
    return out;
}

bool TutorialManager::HandleKey(int key, int /*modifiers*/)
{
    TutorialChild* shown = ShownDialogue();
    if (!shown)
        return false;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;  // focus moves between the dialogue's buttons
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // While the question is open, Enter means going on with the tutorial. The "|| true"
        // reports the key as handled whatever Click returns, so it doesn't reach the screen
        // behind.
        if (skipQuestionOpen_)
            return skipCancel_->Click() || true;
        shown->NextButton()->Click();
        return true;
    case Qt::Key_Escape:
        if (skipQuestionOpen_)
            CloseSkipQuestion();
        else
            OpenSkipQuestion();  // never a silent skip; the round's dialogues ignore it
        return true;
    default:
        // Nothing behind the dialogue reacts while it shows (no answer by 1/2/3, no menu walk).
        return true;
    }
}

// --- Tutorials ------------------------------------------------------------------------------------

Tutorials& Tutorials::Get()
{
    // Created at first use and kept until the program ends, so the window can bind to it before a
    // manager exists.
    static Tutorials hub;
    return hub;
}

Tutorials* Tutorials::create(QQmlEngine*, QJSEngine*)
{
    Tutorials* hub = &Get();
    // The QML engine would otherwise take ownership of the singleton and delete it, which must not
    // happen to a static object.
    QJSEngine::setObjectOwnership(hub, QJSEngine::CppOwnership);
    return hub;
}

void Tutorials::Set(TutorialManager* manager)
{
    // Setting the same manager again emits nothing, so bindings are not evaluated needlessly.
    if (manager_ == manager)
        return;
    manager_ = manager;
    emit managerChanged();
}

} // namespace gv
