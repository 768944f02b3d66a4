/*
 * Runs two fading dialogues, the word search and the word card that opens from it. A toggle
 * changes input, sound and flags at once and starts a coroutine for the fade; when a hide has run
 * through, that coroutine deactivates the group. The two open flags differ in timing:
 * wordSearchOpen stays true until the fade-out ends, so the search code also asks for the fade's
 * target, while wordInfoOpen drops as soon as closing starts. Card contents arrive one frame after
 * the toggle through fill_, which holds at most one pending fill.
 */
#include "searchdialogues.h"

#include "content/databasemanager.h"
#include "menu/dialogues.h"
#include "quiz/audiomanager.h"

namespace gv {

// Builds both dialogues and leaves them hidden and inactive, with typing off, until the first
// toggle.
WordSearchDialogues::WordSearchDialogues(QObject* parent, WordSearchDialoguesCollaborators collaborators)
    : GameObject(parent)
    , c_(std::move(collaborators))
    , searchGroup_(new InteractionGroup(this))
    , infoGroup_(new InteractionGroup(this))
    , infoScroll_(new ScrollViewElement(infoGroup_))
    , closeSearch_(new ButtonElement(searchGroup_))
    , closeCard_(new ButtonElement(infoGroup_))
{
    WordSearchCollaborators sc;
    sc.db = c_.db;
    sc.stats = c_.stats;
    sc.prefs = c_.prefs;
    sc.userLessons = c_.userLessons;
    sc.audio = c_.audio;
    // Result rows carry only the light record, so the card is opened by id and the full entry is
    // read from the database.
    sc.openWordCard = [this](const WordSimple& w, int mode) { OpenWordCardById(w.index, mode); };
    sc.addWordToLesson = c_.addWordToLesson;
    // The close callbacks check the state first, because a bare toggle would open a dialogue that
    // is already closed.
    sc.closeWordCard = [this] {
        if (wordInfoOpen)
            ToggleWordInfoDialogue(0);
    };
    sc.closeSearch = [this] {
        if (wordSearchOpen && CanvasGroupFader::TargetVisible(searchGroup_))
            ToggleWordSearchDialogue(0);
    };
    // Must exist before the card manager, which receives it as an argument.
    search_ = new WordSearchManager_reuse(searchGroup_, std::move(sc));
    wordInfo_ = new WordInfoManager(infoGroup_, c_.stats, c_.prefs, c_.audio, search_);
    searchGroup_->SetAlpha(0);
    searchGroup_->SetActive(false);
    search_->SetAcceptsTyping(false);
    infoGroup_->SetAlpha(0);
    infoGroup_->SetActive(false);
    connect(closeSearch_, &ButtonElement::clicked, this, [this] {
        if (wordSearchOpen)
            ToggleWordSearchDialogue(0);
    });
    connect(closeCard_, &ButtonElement::clicked, this, [this] {
        if (wordInfoOpen)
            ToggleWordInfoDialogue(0);
    });
}

void WordSearchDialogues::Play(const QString& clip)
{
    if (c_.audio)
        c_.audio->PlaySingle(clip);
}

// Mode and lesson id matter only when opening; closing ignores them.
void WordSearchDialogues::ToggleWordSearchDialogue(int mode, int lessonId)
{
    // Closing while it fades out counts as closed: the toggle opens it again.
    const bool open = wordSearchOpen && CanvasGroupFader::TargetVisible(searchGroup_);
    if (!open) {
        // The index is made when the search is first wanted (the menu alone does not hold it);
        // the database answers the keystrokes until it is there.
        if (c_.loadSearchIndex)
            search_->LoadIndexInBackground();
        // The group is activated before the search inside it is initialised and reset.
        searchGroup_->SetActive(true);
        search_->Init(mode, lessonId);
        search_->ResetSearch(); // also when opened again while fading out
        Play(a_ButtonForward);
        searchGroup_->SetInteractable(true);
        search_->SetAcceptsTyping(true);
        wordSearchOpen = true;
        StartRoutine(AnimateWordSearchDialogue(fadeDuration, true));
        // Desktop: the cursor is in the field at once, so typing needs no click and nothing typed
        // during the fade is lost.
        search_->FocusInputField();
    } else {
        Play(a_ButtonBackward);
        searchGroup_->SetInteractable(false);
        search_->SetAcceptsTyping(false);
        // Closing only starts here: wordSearchOpen stays true until the routine has faded the
        // group out.
        StartRoutine(AnimateWordSearchDialogue(fadeDuration, false));
    }
    emit stateChanged();
}

// Unlike the toggle, this never closes: a visible search just gets the cursor back, and one that
// is fading out is opened again.
void WordSearchDialogues::OpenSearch()
{
    if (wordSearchOpen && CanvasGroupFader::TargetVisible(searchGroup_))
        search_->FocusInputField();
    else
        ToggleWordSearchDialogue(0);
}

Routine WordSearchDialogues::AnimateWordSearchDialogue(double duration, bool toVisible)
{
    co_await Utility::AnimateCanvasGroup(searchGroup_, duration, toVisible);
    // Example: close, then reopen before the fade ends. The hide routine wakes with toVisible
    // false but finds the target true, so it leaves the reopened search alone.
    if (CanvasGroupFader::TargetVisible(searchGroup_) != toVisible)
        co_return; // turned round meanwhile: the newer fade finishes the dialogue
    if (toVisible) {
        search_->FocusInputField();
    } else {
        // Input is enabled again on the hidden group, and the flag is cleared before the signal so
        // that listeners see the search as closed.
        searchGroup_->SetInteractable(true);
        wordSearchOpen = false;
        search_->ResetSearch();
        searchGroup_->SetActive(false);
        emit stateChanged();
    }
}

// Since the flag drops when closing starts, a second toggle during the fade-out opens the card
// again.
void WordSearchDialogues::ToggleWordInfoDialogue(int mode)
{
    if (!wordInfoOpen) {
        infoGroup_->SetActive(true);
        wordInfo_->SetMode(mode);
        Play(a_ButtonForward);
        ScrollRectHelper::ScrollToTop(infoScroll_, this);
        infoGroup_->SetInteractable(true);
        wordInfoOpen = true;
        StartRoutine(AnimateWordsInfoDialogue(fadeDuration, true));
    } else {
        Play(a_ButtonBackward);
        infoGroup_->SetInteractable(false);
        StartRoutine(AnimateWordsInfoDialogue(fadeDuration, false));
        wordInfoOpen = false;
        // Drops a fill still waiting for its frame; OpenWordCard and OpenWordCardById start theirs
        // after the toggle, so it survives.
        fill_.Stop();
    }
    emit stateChanged();
}

Routine WordSearchDialogues::AnimateWordsInfoDialogue(double duration, bool toVisible)
{
    co_await Utility::AnimateCanvasGroup(infoGroup_, duration, toVisible);
    // A card opened again during its fade-out keeps showing: the hide's end is not for it.
    if (toVisible || CanvasGroupFader::TargetVisible(infoGroup_) || wordInfoOpen)
        co_return;
    EndOfCardHide();
}

// Shared end of both ways to hide the card. It also gives input back to the lesson info group, if
// there is one.
void WordSearchDialogues::EndOfCardHide()
{
    if (c_.lessonInfoCanvasGroup)
        c_.lessonInfoCanvasGroup->SetInteractable(true);
    wordInfoOpen = false;
    ScrollRectHelper::ScrollToTop(infoScroll_, this);
    infoGroup_->SetInteractable(true);
    infoGroup_->SetActive(false);
    emit stateChanged();
}

// Hides the card after a delay without a visible fade. It does not check whether the card was
// opened again during the wait.
Routine WordSearchDialogues::ToggleWordsInfoDialogueReset(double waitTime)
{
    co_await WaitSeconds{waitTime};
    // A fade still running is first replaced by a zero-length one to hidden, then the alpha is set
    // directly.
    if (CanvasGroupFader::IsFading(infoGroup_))
        co_await Utility::AnimateCanvasGroup(infoGroup_, 0, false);
    infoGroup_->SetAlpha(0);
    EndOfCardHide();
}

void WordSearchDialogues::SetupWordInfoDialogue(const Word& word)
{
    wordInfo_->SetupWord(word);
}

// Takes the word by value: the coroutine resumes a frame later, when a caller's reference may be
// gone.
Routine WordSearchDialogues::FillCardLater(Word word)
{
    co_await NextFrame{};
    SetupWordInfoDialogue(word);
}

void WordSearchDialogues::OpenWordCard(const Word& word, int mode)
{
    ToggleWordInfoDialogue(mode);
    // With two quick taps only the later word is filled in.
    fill_.Stop();
    // The card is filled also when the toggle closed it: it fades out with the tapped word.
    fill_ = StartRoutine(FillCardLater(word));
}

void WordSearchDialogues::OpenWordCardById(int32_t wordId, int mode)
{
    ToggleWordInfoDialogue(mode);
    // Without a database the card is filled from an empty Word.
    const Word word = c_.db ? c_.db->GetWordFromIndex(wordId) : Word();
    fill_.Stop();
    fill_ = StartRoutine(FillCardLater(word));
}

// The card goes before the search, so one call closes one layer. False means nothing was open; a
// search already fading out counts as closed.
bool WordSearchDialogues::CloseTopmost()
{
    if (wordInfoOpen) {
        ToggleWordInfoDialogue(0);
        return true;
    }
    if (wordSearchOpen && CanvasGroupFader::TargetVisible(searchGroup_)) {
        ToggleWordSearchDialogue(0);
        return true;
    }
    return false;
}

} // namespace gv
