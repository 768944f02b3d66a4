// The menu's dialogues and side panels: the own-lessons chapter (create, delete, share, add and
// delete words, the pasted link), the reloads that follow the own lessons by their ids, the
// settings, info and developer panels, and the two prompts. See menuscreencontroller.h.
#include "menuscreencontroller.h"

#include "content/databasemanager.h"
#include "content/datacontroller.h"
#include "fullscreenfaderhelper.h"
#include "infotexts.h"
#include "ownlessons/deeplinkmanager.h"
#include "ownlessons/ownlessondialogues.h"
#include "ownlessons/ownlessonreload.h"
#include "ownlessons/sharecode.h"
#include "ownlessons/usermanager.h"
#include "platform/log.h"
#include "platform/system.h"
#include "progress/statisticsmanager.h"
#include "progress/statisticsmanagerhelper.h"
#include "quiz/audiomanager.h"
#include "settings/playerprefsservice.h"
#include "settings/settingspanel.h"

#include <QFile>

#include <algorithm>

namespace gv {
namespace {

constexpr int kImportLinkLimit = 4096; // a pasted link longer than this is no share link

} // namespace

// A manager handed in through the collaborators wins over the shared one. The choice is made anew
// on each call, and the result can be null.
UserLessonManager* MenuScreenController::Users() const
{
    return collaborators_.userLessons ? collaborators_.userLessons : UserLessonManager::Instance();
}

// Builds the elements of every dialogue and panel once and wires their clicks to the methods
// below. The groups used as parents and lessonInfo_ must exist already. It ends with
// ResetDialogues, so everything starts closed.
void MenuScreenController::MakeDialogues()
{
    // Own lessons.
    createDialogue_ = new UserLessonCreateDialogue(screenInput_, Users());
    createDialogue_->onConfirmed = [this](int32_t id) { UserLessonCreateNewDialogueConfirm(id); };
    createDialogue_->onCancelled = [this] { UserLessonCreateNewDialogueCancel(); };
    shareDialogue_ = new UserLessonShareDialogue(screenInput_);
    shareDialogue_->onConfirmed = [this] { UserLessonShareDialogueConfirm(); };
    deleteGroup_ = new InteractionGroup(screenInput_);
    deleteText_ = new TextElement(deleteGroup_);
    deleteConfirm_ = new ButtonElement(deleteGroup_);
    deleteCancel_ = new ButtonElement(deleteGroup_);
    deleteConfirm_->SetLabel(tr("Löschen"));
    deleteCancel_->SetLabel(tr("Abbrechen"));
    connect(deleteConfirm_, &ButtonElement::clicked, this, &MenuScreenController::UserLessonDeleteDialogueConfirm);
    connect(deleteCancel_, &ButtonElement::clicked, this, &MenuScreenController::UserLessonDeleteDialogueCancel);
    importLinkField_ = new InputElement(lessonLevel_);
    importLinkField_->SetCharacterLimit(kImportLinkLimit);
    importLinkField_->SetHintText(tr("Geteilten Link hier einfügen"));
    importLinkButton_ = new ButtonElement(lessonLevel_);
    importLinkButton_->SetLabel(tr("Lektion aus Link hinzufügen"));
    // Starts disabled because the field is empty; afterwards it follows the trimmed text, so a
    // field holding only spaces keeps it disabled.
    importLinkButton_->SetInteractable(false);
    connect(importLinkField_, &InputElement::valueChanged, this,
            [this](const QString& t) { importLinkButton_->SetInteractable(!t.trimmed().isEmpty()); });
    connect(importLinkButton_, &ButtonElement::clicked, this, &MenuScreenController::ImportPastedLink);
    connect(lessonInfo_->AddButton(), &ButtonElement::clicked, this, &MenuScreenController::OpenSearchToAddWords);
    connect(lessonInfo_->ShareButton(), &ButtonElement::clicked, this, &MenuScreenController::UserLessonShare);
    connect(lessonInfo_, &LessonInfoManager::wordDeleteRequested, this, &MenuScreenController::UserLessonDeleteWord);

    // Side panels and their buttons in the top bar.
    settingsButton_ = new ButtonElement(cgButtonsMainMenu_);
    settingsButton_->SetLabel(tr("Einstellungen"));
    infoButton_ = new ButtonElement(cgButtonsMainMenu_);
    infoButton_->SetLabel(tr("Info"));
    developerButton_ = new ButtonElement(cgButtonsMainMenu_);
    developerButton_->SetLabel(tr("Entwicklerwerkzeuge"));
    // Stays hidden until SetDeveloperTools is given a tools object.
    developerButton_->SetActive(false);
    connect(settingsButton_, &ButtonElement::clicked, this, &MenuScreenController::ToggleSettingsPanel);
    connect(infoButton_, &ButtonElement::clicked, this, &MenuScreenController::ToggleInfoPanel);
    connect(developerButton_, &ButtonElement::clicked, this, &MenuScreenController::ToggleDeveloperPanel);

    settingsGroup_ = new InteractionGroup(screenInput_);
    settingsScroll_ = new ScrollViewElement(settingsGroup_);
    settingsClose_ = new ButtonElement(settingsGroup_);
    settingsClose_->SetLabel(tr("Schließen"));
    // The close button uses the same toggle as the button in the top bar, so both go through the
    // one open flag.
    connect(settingsClose_, &ButtonElement::clicked, this, &MenuScreenController::ToggleSettingsPanel);
    PlayerPrefsService* prefs = collaborators_.prefs ? collaborators_.prefs : PlayerPrefsService::Instance();
    AudioManager* audio = collaborators_.audio ? collaborators_.audio : AudioManager::instance;
    settingsPanel_ = new SettingsPanel(settingsGroup_, prefs, audio);

    infoGroup_ = new InteractionGroup(screenInput_);
    infoScroll_ = new ScrollViewElement(infoGroup_);
    appVersion_ = new TextElement(infoGroup_);
    databaseVersion_ = new TextElement(infoGroup_);
    infoClose_ = new ButtonElement(infoGroup_);
    infoClose_->SetLabel(tr("Schließen"));
    connect(infoClose_, &ButtonElement::clicked, this, &MenuScreenController::ToggleInfoPanel);
    // The order of the titles ties things together: entry i opens popup panel i, so both loops run
    // over this same list.
    const QStringList titles = InfoPopupTitles();
    for (int i = 0; i < titles.size(); ++i) {
        auto* entry = new ButtonElement(infoGroup_);
        entry->SetLabel(titles[i]);
        // The index is captured by value, so each entry keeps its own number after the loop has
        // moved on.
        connect(entry, &ButtonElement::clicked, this, [this, i] { ToggleInfoPopupPanel(i); });
        infoEntries_.append(entry);
    }
    recommendButton_ = new ButtonElement(infoGroup_);
    recommendButton_->SetLabel(tr("Genuvo weiterempfehlen"));
    connect(recommendButton_, &ButtonElement::clicked, this, &MenuScreenController::RecommendApp);
    infoPopupGroup_ = new InteractionGroup(screenInput_);
    infoPopup_ = new InfoPanelPopup(infoPopupGroup_);
    for (int i = 0; i < titles.size(); ++i) {
        auto* panel = new GameObject(infoPopup_);
        panel->SetActive(false);
        infoPopupPanels_.append(panel);
        infoPopup_->data.append({i, panel, new ScrollViewElement(panel)});
    }
    infoPopupClose_ = new ButtonElement(infoPopupGroup_);
    infoPopupClose_->SetLabel(tr("Zurück"));
    // The toggle only flips the state, so a second tap while the popup is already fading out would
    // open it again without this test.
    connect(infoPopupClose_, &ButtonElement::clicked, this, [this] {
        if (infoPopupOpen_)
            ToggleInfoPopupPanel(-1);
    });

    developerGroup_ = new InteractionGroup(screenInput_);
    developerClose_ = new ButtonElement(developerGroup_);
    developerClose_->SetLabel(tr("Schließen"));
    connect(developerClose_, &ButtonElement::clicked, this, &MenuScreenController::ToggleDeveloperPanel);

    // The prompts, on their own dimmers.
    rateFader_ = new FullScreenFaderHelperRateApp(this);
    ownLessonFader_ = new FullScreenFaderHelperOwnLesson(this);
    ratePanel_ = new InteractionGroup(screenInput_);
    rateText_ = new TextElement(ratePanel_);
    rateAccept_ = new ButtonElement(ratePanel_);
    rateLater_ = new ButtonElement(ratePanel_);
    rateNever_ = new ButtonElement(ratePanel_);
    rateAccept_->SetLabel(tr("Bewerten"));
    rateLater_->SetLabel(tr("Später"));
    rateNever_->SetLabel(tr("Nicht mehr fragen"));
    rateThanks_ = new InteractionGroup(screenInput_);
    rateThanksClose_ = new ButtonElement(rateThanks_);
    rateThanksClose_->SetLabel(tr("Schließen"));
    connect(rateAccept_, &ButtonElement::clicked, this, &MenuScreenController::RateAppAccept);
    connect(rateLater_, &ButtonElement::clicked, this, &MenuScreenController::RateAppDialogueClose);
    // Refusing for good is "later" plus the signal that switches the offer off; the "later" button
    // closes the prompt without that signal.
    connect(rateNever_, &ButtonElement::clicked, this, [this] {
        RateAppDisableOffer();
        RateAppDialogueClose();
    });
    connect(rateThanksClose_, &ButtonElement::clicked, this, &MenuScreenController::RateAppDialogueClose);
    ownLessonPanel_ = new InteractionGroup(screenInput_);
    ownLessonConfirm_ = new ButtonElement(ownLessonPanel_);
    ownLessonLater_ = new ButtonElement(ownLessonPanel_);
    ownLessonNever_ = new ButtonElement(ownLessonPanel_);
    ownLessonConfirm_->SetLabel(tr("Zu meinen Lektionen"));
    ownLessonLater_->SetLabel(tr("Später"));
    ownLessonNever_->SetLabel(tr("Nicht mehr anzeigen"));
    connect(ownLessonConfirm_, &ButtonElement::clicked, this, &MenuScreenController::OwnLessonOnClickConfirm);
    connect(ownLessonLater_, &ButtonElement::clicked, this, &MenuScreenController::OwnLessonDialogueClose);
    connect(ownLessonNever_, &ButtonElement::clicked, this, [this] {
        OwnLessonDisableOffer();
        OwnLessonDialogueClose();
    });
    ResetDialogues();
}

// Closes everything at once, without fades or sounds. Alpha, active state and open flags have to
// change together: the close methods return early on a cleared flag, so a group left visible here
// could not be closed by them.
void MenuScreenController::ResetDialogues()
{
    for (InteractionGroup* g : {deleteGroup_, settingsGroup_, infoGroup_, infoPopupGroup_, developerGroup_, ratePanel_,
                                rateThanks_, ownLessonPanel_}) {
        g->SetAlpha(0.0);
        g->SetActive(false);
    }
    infoPopup_->ShowPanel(-1);
    createDialogue_->CanvasGroup()->SetAlpha(0.0);
    createDialogue_->CanvasGroup()->SetActive(false);
    shareDialogue_->CanvasGroup()->SetAlpha(0.0);
    shareDialogue_->CanvasGroup()->SetActive(false);
    importLinkField_->SetActive(false);
    importLinkButton_->SetActive(false);
    settingsOpen_ = infoOpen_ = infoPopupOpen_ = developerOpen_ = false;
    createOpen_ = deleteOpen_ = shareOpen_ = false;
    // -1 stands for "no lesson" in the ids as well as in the positions; OwnLessonPosition answers
    // -1 for a negative id.
    currentOwnLessonId_ = deleteLessonId_ = addTargetLessonId_ = -1;
    UserLessonNumberToBeDeleted = -1;
    barFocus_ = -1;
    SetImportantPopupOpen(false);
}

// While this is set, OwnLessonRequestRoutine holds back its prompt. The create dialogue sets it on
// opening and clears it on cancel and on confirm.
void MenuScreenController::SetImportantPopupOpen(bool open)
{
    if (importantPopupOpen == open)
        return;
    importantPopupOpen = open;
    emit importantPopupOpenChanged();
}

// --- Positions of own lessons -----------------------------------------------------------------

const Chapter* MenuScreenController::OwnLessonsChapter() const
{
    // Null as soon as the learner is in another chapter or in none, which makes every position
    // lookup below fail with -1 there.
    const Chapter* chapter = CurrentChapter();
    return chapter && chapter->id == DataController::userLessonChapterId ? chapter : nullptr;
}

// Turns a lasting lesson id into its present place in the list. With the ids 7, 9, 12 the id 9
// gives 1; once 7 is deleted it gives 0. That is why the dialogues remember ids across a reload.
int MenuScreenController::OwnLessonPosition(int32_t id) const
{
    const Chapter* own = OwnLessonsChapter();
    if (!own || id < 0)
        return -1;
    for (int k = 0; k < own->lessons.size(); ++k)
        if (own->lessons[k].id == id)
            return k;
    return -1;
}

// Brings every remembered position up to date after the own lessons were reloaded. Call it after
// BuildLessonButtons, because the outline is put on the new button at the resolved position.
void MenuScreenController::ResolveOwnLessonPositions()
{
    if (!OwnLessonsChapter())
        return;
    // The lesson of the lesson information (and the outlined button).
    if (currentOwnLessonId_ >= 0) {
        const int at = OwnLessonPosition(currentOwnLessonId_);
        currentLessonIndex = at;
        // The lesson is gone: its id is forgotten, and lesson information still showing it is
        // closed.
        if (at < 0) {
            currentOwnLessonId_ = -1;
            if (LessonInfoShown())
                CloseLessonWordsDialogue();
        }
    } else if (!LessonInfoShown()) {
        // No own lesson is remembered and no information shows, so an index from before the reload
        // would point at an arbitrary lesson.
        currentLessonIndex = -1;
    }
    ClearLessonButtonOutlines();
    if (currentLessonIndex >= 0)
        SetButtonOutline(qobject_cast<Menu_Button*>(lessonButtons_->At(currentLessonIndex)), true);
    // The lesson the delete dialogue asks about.
    if (deleteLessonId_ >= 0) {
        // The position may have moved while the dialogue was asking. If the lesson no longer
        // exists, the question has lost its object and the dialogue is cancelled.
        UserLessonNumberToBeDeleted = OwnLessonPosition(deleteLessonId_);
        if (UserLessonNumberToBeDeleted < 0 && deleteOpen_)
            UserLessonDeleteDialogueCancel();
    }
    // The lesson the search adds to.
    if (addTargetLessonId_ >= 0 && OwnLessonPosition(addTargetLessonId_) < 0) {
        addTargetLessonId_ = -1;
        // Mode 1 is the search opened for adding words. A search in another mode does not depend
        // on the lesson and stays open.
        if (searchDialogues_ && searchDialogues_->WordSearchOpen() && searchDialogues_->Search()->WordSearchMode() == 1)
            searchDialogues_->ToggleWordSearchDialogue(0);
    }
    // The list may have become shorter: focus 5 with four entries left moves to 3, and with none
    // left to 0.
    const int count = int(FocusList().size());
    if (MyMenuLevel == 2 && focusIndex_ >= count)
        focusIndex_ = std::max(0, count - 1);
    ApplyFocus();
    emit overlayChanged();
}

// --- Creating ---------------------------------------------------------------------------------

void MenuScreenController::UserLessonCreateNewDialogueOpen()
{
    UserLessonManager* users = Users();
    // The limit counts as reached at equality: with maxUserLessons lessons stored, no further one
    // can be started.
    if (createOpen_ || blocked_ || !users || users->GetUserLessonCount() >= users->maxUserLessons)
        return;
    createOpen_ = true;
    SetImportantPopupOpen(true);
    Play(a_ButtonForward);
    // The create, delete and share dialogues and the side panels use this one dimmer together, so
    // closing one of them first has to ask whether another still needs it.
    if (collaborators_.fader)
        collaborators_.fader->EnableFader(dialogueSortOrder, 0.3, panelDuration);
    createDialogue_->Show(); // fades in, focuses the name after 0.25 s
    emit ownLessonCreateRequested();
    emit overlayChanged();
}

void MenuScreenController::UserLessonCreateNewDialogueCancel()
{
    if (!createOpen_)
        return;
    // Cleared before the dimmer test below, which counts the open flags; otherwise this dialogue
    // would count itself and the dimmer would stay.
    createOpen_ = false;
    SetImportantPopupOpen(false);
    Play(a_ButtonBackward);
    if (collaborators_.fader && !CloseTopmostPanelNeedsDimmer())
        collaborators_.fader->DisableFader(panelDuration);
    // Skipped when the dialogue is already on its way out, so its fade is not started a second
    // time.
    if (CanvasGroupFader::TargetVisible(createDialogue_->CanvasGroup()))
        createDialogue_->Hide();
    emit overlayChanged();
}

// Takes the id of the lesson just stored and hands it to the reload, which opens that lesson once
// its button exists. A negative id opens nothing.
void MenuScreenController::UserLessonCreateNewDialogueConfirm(int32_t createdId)
{
    if (!createOpen_)
        return;
    createOpen_ = false;
    SetImportantPopupOpen(false);
    Play(a_CreateLesson);
    if (collaborators_.fader && !CloseTopmostPanelNeedsDimmer())
        collaborators_.fader->DisableFader(panelDuration);
    if (CanvasGroupFader::TargetVisible(createDialogue_->CanvasGroup()))
        createDialogue_->Hide();
    reload_ = StartRoutine(ReloadUserLessons(true, createdId));
    // A learner who has made an own lesson is not invited to make one again.
    emit ownLessonOfferDisabled();
    emit overlayChanged();
}

// --- Deleting ---------------------------------------------------------------------------------

void MenuScreenController::UserLessonDeleteDialogueOpen(int index)
{
    // The index is a position in the chapter on show, so it is valid only from 0 to size - 1 and
    // only inside the own-lessons chapter.
    const Chapter* own = OwnLessonsChapter();
    if (deleteOpen_ || blocked_ || !own || index < 0 || index >= own->lessons.size())
        return;
    const Lesson& lesson = own->lessons[index];
    UserLessonNumberToBeDeleted = index;
    // Kept beside the position because deletion goes by id; the position is worked out again after
    // each reload.
    deleteLessonId_ = lesson.id;
    deleteText_->SetText(QLatin1Char('"') + lesson.name + QLatin1Char('"'));
    Play(a_ButtonForward);
    if (collaborators_.fader)
        collaborators_.fader->EnableFader(dialogueSortOrder, 0.3, panelDuration);
    deleteGroup_->SetActive(true);
    Utility::FadeCanvasGroup(this, deleteGroup_, panelDuration, true);
    deleteOpen_ = true;
    emit ownLessonDeleteRequested(index);
    emit overlayChanged();
}

void MenuScreenController::UserLessonDeleteDialogueCancel()
{
    // Makes the call harmless when nothing is open, which matters because
    // ResolveOwnLessonPositions and the back handling call it as well.
    if (!deleteOpen_)
        return;
    deleteOpen_ = false;
    Play(a_ButtonBackward);
    if (collaborators_.fader && !CloseTopmostPanelNeedsDimmer())
        collaborators_.fader->DisableFader(panelDuration);
    Utility::FadeCanvasGroup(this, deleteGroup_, panelDuration, false);
    emit overlayChanged();
}

// Deletes the lesson and its statistics, then rebuilds the list. If the lesson has vanished since
// the question came up, nothing is deleted, but the dialogue still closes and the list is still
// reloaded.
void MenuScreenController::UserLessonDeleteDialogueConfirm()
{
    if (!deleteOpen_)
        return;
    deleteOpen_ = false;
    Play(a_DeleteLesson);
    currentLessonIndex = -1;
    // By the id the dialogue was opened for: an import meanwhile may have moved the positions.
    const int32_t id = deleteLessonId_;
    if (id >= 0 && OwnLessonPosition(id) >= 0) {
        if (UserLessonManager* users = Users())
            users->UserLessonDelete(id);
        StatisticsManager* sm = collaborators_.statistics ? collaborators_.statistics : StatisticsManager::Instance();
        // The statistics are kept by lesson id too, so they have to be removed along with the
        // lesson.
        if (sm)
            sm->StatsLessonDelete(id);
    }
    // If the information was about this very lesson, its id must go now, or it would keep pointing
    // at a lesson that no longer exists.
    if (currentOwnLessonId_ == id)
        currentOwnLessonId_ = -1;
    deleteLessonId_ = -1;
    UserLessonNumberToBeDeleted = -1;
    if (collaborators_.fader && !CloseTopmostPanelNeedsDimmer())
        collaborators_.fader->DisableFader(panelDuration);
    Utility::FadeCanvasGroup(this, deleteGroup_, panelDuration, false);
    // Started after the ids are cleared, so the reload does not look for the deleted lesson.
    // Nothing was created, so no lesson is opened at its end.
    reload_ = StartRoutine(ReloadUserLessons(false));
    emit overlayChanged();
}

// --- Sharing ----------------------------------------------------------------------------------

void MenuScreenController::UserLessonShare()
{
    const int at = OwnLessonPosition(currentOwnLessonId_);
    if (at < 0 || shareOpen_)
        return;
    // The chapter needs no null check here: a position of 0 or more is only returned when it
    // exists.
    const Lesson& lesson = OwnLessonsChapter()->lessons[at];
    // A lesson too short to be played is not shared either; exactly minPlayable words are enough.
    if (lesson.lessonWords.size() < LessonInfoManager::minPlayable)
        return;
    UserLessonShareDialogueOpen(lesson.name, Utility::EncodeUserLessonToBase64(lesson.name, lesson.lessonWords));
}

void MenuScreenController::UserLessonShareDialogueOpen(const QString& lessonName, const QString& text)
{
    Play(a_ButtonForward);
    shareDialogue_->Open(lessonName, text);
    if (collaborators_.fader)
        collaborators_.fader->EnableFader(dialogueSortOrder, 0.3, panelDuration);
    shareOpen_ = true;
    emit overlayChanged();
}

// Uses the same dialogue as sharing a lesson, and therefore the same flag: only one of the two can
// be open, and UserLessonShareDialogueConfirm closes either.
void MenuScreenController::RecommendApp()
{
    if (shareOpen_)
        return;
    Play(a_ButtonForward);
    shareDialogue_->OpenAppRecommendation();
    if (collaborators_.fader)
        collaborators_.fader->EnableFader(dialogueSortOrder, 0.3, panelDuration);
    shareOpen_ = true;
    emit overlayChanged();
}

void MenuScreenController::UserLessonShareDialogueConfirm()
{
    if (!shareOpen_)
        return;
    // As with the other dialogues, the flag goes down before the dimmer test counts what is still
    // open.
    shareOpen_ = false;
    Play(a_ButtonBackward);
    if (collaborators_.fader && !CloseTopmostPanelNeedsDimmer())
        collaborators_.fader->DisableFader(panelDuration);
    if (CanvasGroupFader::TargetVisible(shareDialogue_->CanvasGroup()))
        shareDialogue_->Hide();
    emit overlayChanged();
}

// --- Reloads ----------------------------------------------------------------------------------

Routine MenuScreenController::ReloadUserLessons(bool created, int32_t openLessonId)
{
    Log::Debug(QStringLiteral("startng to reload user lesson data .."));
    // The curriculum must hold the new own lessons before any button is built from it. The learner
    // can move on during this wait, so the chapter is looked up afresh afterwards.
    co_await ReloadOwnLessons(Dc(), collaborators_.prefs);
    if (!OwnLessonsChapter()) {
        RefreshOwnChapterButton();
        co_return; // the learner has left the chapter meanwhile: its level is built on entering
    }
    // The order matters: old buttons away, new ones built, and only then positions and outline
    // resolved against them.
    ClearLessonButtons();
    co_await BuildLessonButtons();
    ResolveOwnLessonPositions();
    RefreshOwnChapterButton();
    // Only a lesson that was stored is opened (a refused insert leaves no new id).
    if (created && openLessonId >= 0 && MyMenuLevel == 2) {
        // The place is looked up by id since the list was just rebuilt. Lesson information the
        // learner opened during the reload is left alone.
        const int at = OwnLessonPosition(openLessonId);
        if (at >= 0 && !LessonInfoShown())
            ToggleLessonWordsDialogue(at);
    }
}

// The variant for an imported link: it rebuilds the buttons if the chapter is on show, but neither
// loads the lessons nor opens one.
Routine MenuScreenController::ReloadUserLessonsFromDeeplink()
{
    // The caller has reloaded the curriculum's own lessons.
    if (OwnLessonsChapter()) {
        ClearLessonButtons();
        co_await BuildLessonButtons();
        ResolveOwnLessonPositions();
    }
    RefreshOwnChapterButton();
    // Anyone awaiting this routine goes on one frame after the buttons were rebuilt.
    co_await NextFrame{};
}

// True only with both a book and a chapter selected and both being the ones for own lessons.
bool MenuScreenController::wasLastInUserLessonDeeplink() const
{
    const Book* book = CurrentBook();
    const Chapter* chapter = CurrentChapter();
    return currentBookIndex >= 0 && currentChapterIndex >= 0 && book && chapter
           && book->number == DataController::userLessonBookNumber && chapter->id == DataController::userLessonChapterId;
}

void MenuScreenController::RefreshOwnChapterButton()
{
    const Book* book = CurrentBook();
    if (!book || book->number != DataController::userLessonBookNumber)
        return;
    const QList<Menu_Button*> buttons = ChapterButtons();
    // Button j belongs to chapter j. The loop stops at the shorter of the two lists, so missing
    // buttons do no harm.
    for (int j = 0; j < book->chapters.size() && j < buttons.size(); ++j)
        if (book->chapters[j].id == DataController::userLessonChapterId) {
            const int n = int(book->chapters[j].lessons.size());
            // Only a count of one takes the singular: 0 gives "0 Übungen", 1 gives "1 Übung".
            buttons[j]->DetailText()->SetText(QString::number(n) + (n == 1 ? QStringLiteral(" Übung") : QStringLiteral(" Übungen")));
        }
}

// --- Words of an own lesson -------------------------------------------------------------------

void MenuScreenController::OpenSearchToAddWords()
{
    const int at = OwnLessonPosition(currentOwnLessonId_);
    if (at < 0 || !LessonInfoOpen() || !searchDialogues_)
        return;
    // A full lesson does not open the search at all: with maxWords words stored there is no room
    // for another.
    if (OwnLessonsChapter()->lessons[at].lessonWords.size() >= LessonInfoManager::maxWords)
        return;
    // Remembered by id, so the word reaches this lesson even if the list is reordered or another
    // lesson is opened before one is picked.
    addTargetLessonId_ = currentOwnLessonId_;
    // The call is a toggle; with the search already open it would close it.
    if (!searchDialogues_->WordSearchOpen())
        searchDialogues_->ToggleWordSearchDialogue(1, addTargetLessonId_);
}

void MenuScreenController::UserLessonAddWord(const WordSimple& word)
{
    // The lesson the search was opened for, by id.
    const int32_t lessonId = addTargetLessonId_ >= 0 ? addTargetLessonId_ : currentOwnLessonId_;
    UserLessonManager* users = Users();
    if (lessonId < 0 || !users)
        return;
    users->UserLessonUpdateAddWord(lessonId, word.index);
    // The sound depends on the word's genus. Values outside 0 to 2 take the nearest sound: -1 uses
    // 0 and 3 uses 2.
    Play(a_AddWord.value(std::clamp(word.genus, 0, 2)));
    // Only when the word went into the lesson on show does the reload select the last row and
    // scroll to it.
    reload_ = StartRoutine(ReloadUserLessonWords(lessonId == currentOwnLessonId_));
    if (searchDialogues_ && searchDialogues_->WordSearchOpen())
        searchDialogues_->ToggleWordSearchDialogue(0);
}

// Removes the word of one row from the stored lesson. The row number alone is not enough, so it is
// first translated into a place among the stored words and then checked against the word the row
// shows.
void MenuScreenController::UserLessonDeleteWord(int wordLessonIndex)
{
    UserLessonManager* users = Users();
    const LessonWordItem* item = lessonInfo_->ItemAt(wordLessonIndex);
    if (!users || !item || currentOwnLessonId_ < 0 || !LessonInfoOpen())
        return;
    // The row's own word in the stored lesson: rows skip words the dictionary lacks, so the
    // row's place and the stored place can differ.
    const UserLesson stored = users->GetUserLessonFromId(currentOwnLessonId_);
    // Entries of -1 hold no word and are left out, so places count real words only: 4, -1, 9
    // becomes 4, 9, and the word 9 is at place 1.
    QList<int32_t> ids;
    for (int32_t id : stored.lessonWords)
        if (id != -1)
            ids.append(id);
    // The remembered place matters when a word occurs twice: in 4, 9, 4 the third row removes
    // place 2. If the place no longer fits the word, the search by id takes the first match, here
    // place 0.
    int position = ownRowPositions_.value(wordLessonIndex, -1);
    if (position < 0 || position >= ids.size() || ids[position] != item->word.index)
        position = int(ids.indexOf(item->word.index));
    // The word is no longer in the stored lesson, so there is nothing to delete.
    if (position < 0)
        return;
    // Built from the same filtered ids that the place was counted in, so place and word list
    // agree.
    Lesson lesson;
    lesson.id = currentOwnLessonId_;
    QList<LessonWords> words;
    for (int32_t id : ids)
        words.append(LessonWords(id));
    lesson.SetupLessonWords(std::move(words));
    users->UserLessonUpdateDeleteWord(lesson, position);
    Play(a_DeleteWord);
    reload_ = StartRoutine(ReloadUserLessonWords(false));
}

Routine MenuScreenController::ReloadUserLessonWords(bool added)
{
    Log::Debug(QStringLiteral("startng to reload user lesson data .."));
    // Locked while storage and rows may differ, so that a tap cannot hit a row that is about to be
    // replaced.
    lessonInfo_->SetListInteractive(false);
    co_await ReloadOwnLessons(Dc(), collaborators_.prefs);
    if (OwnLessonsChapter()) {
        ClearLessonButtons();
        co_await BuildLessonButtons();
        ResolveOwnLessonPositions();
    }
    RefreshOwnChapterButton();
    // The information may have closed during the waits, either by the learner or because its
    // lesson is gone; then there are no rows to rebuild.
    if (!LessonInfoShown() || currentLessonIndex < 0)
        co_return;
    lessonInfo_->ClearWordList();
    BuildLessonWordsDialogue();
    // Unlocked only if the information counts as open, which is asked separately from whether it
    // is shown.
    lessonInfo_->SetListInteractive(LessonInfoOpen());
    // Done after the rebuild, because only then does the added word have a row to select.
    if (added) {
        lessonInfo_->WordSelectLastWord();
        ScrollRectHelper::ScrollToBottom(lessonInfo_->ScrollRect(), this);
    }
}

void MenuScreenController::ImportPastedLink()
{
    // Copied before the field is emptied below. Spaces and line breaks around a pasted link are
    // dropped.
    const QString link = importLinkField_->Text().trimmed();
    if (link.isEmpty())
        return;
    ProcessDeepLinkManager* links = collaborators_.deepLinks ? collaborators_.deepLinks : ProcessDeepLinkManager::Instance();
    // Returns before the field is cleared, so the learner's link is still there.
    if (!links) {
        Log::Debug(QStringLiteral("no link manager for a pasted link"));
        return;
    }
    Play(a_ButtonForward);
    importLinkField_->SetText(QString());
    links->ImportPastedLink(link);
}

// --- Side panels ------------------------------------------------------------------------------

bool MenuScreenController::CloseTopmostPanelNeedsDimmer() const
{
    // Another dialogue of the menu still shows: the shared dimmer stays for it.
    int open = 0;
    // A caller that is closing has to clear its own flag first. The rating and own-lesson prompts
    // are not counted because they bring their own dimmers.
    for (bool b : {createOpen_, deleteOpen_, shareOpen_, settingsOpen_, infoOpen_, infoPopupOpen_, developerOpen_,
                   profileOpen_, wordInfoOpen_})
        open += b ? 1 : 0;
    return open > 0;
}

// Shared by the side panels. The caller must have flipped its flag already, since closing asks
// which flags are left: closing the info popup over the open info panel keeps the dimmer, closing
// the info panel afterwards removes it.
void MenuScreenController::OpenPanel(InteractionGroup* cg, bool opening, ScrollViewElement* rect)
{
    // Opening plays the backward click and closing the forward click (the panels come in from
    // the side the learner goes back to).
    Play(opening ? a_ButtonBackward : a_ButtonForward);
    if (collaborators_.fader) {
        if (opening)
            collaborators_.fader->EnableFader(dialogueSortOrder, 0.3, panelDuration);
        else if (!CloseTopmostPanelNeedsDimmer())
            collaborators_.fader->DisableFader(panelDuration);
    }
    StartRoutine(AnimatePanel(cg, panelDuration, opening, rect));
    emit overlayChanged();
}

Routine MenuScreenController::AnimatePanel(InteractionGroup* cg, double duration, bool toVisible, ScrollViewElement* rect)
{
    // Scrolled back before the fade, so a panel opens at its top without a visible jump. On
    // closing, the position stays as it is; rect may be null for panels without a scroll view.
    if (toVisible && rect)
        rect->ScrollToTop();
    co_await Utility::AnimateCanvasGroup(cg, duration, toVisible);
}

void MenuScreenController::ToggleSettingsPanel()
{
    settingsOpen_ = !settingsOpen_;
    // Run on each opening, before the fade-in starts.
    if (settingsOpen_)
        static_cast<SettingsPanel*>(settingsPanel_)->Init();
    OpenPanel(settingsGroup_, settingsOpen_, settingsScroll_);
}

void MenuScreenController::ToggleInfoPanel()
{
    const bool opening = !infoOpen_;
    // The texts are filled in on each opening, so they show the present versions; without a
    // database manager the version reads 0.
    if (opening) {
        appVersion_->SetText(QStringLiteral("<b>App Version</b> ") + AppInfo::VersionText());
        DatabaseManager* db = DatabaseManager::Instance();
        databaseVersion_->SetText(QStringLiteral("<b>Datenbank Version</b> ")
                                  + QString::number(db ? db->currentDatabaseVersion : 0));
    }
    infoOpen_ = opening;
    OpenPanel(infoGroup_, opening, infoScroll_);
}

// The id counts only for opening. On closing it is ignored and the panel shown stays in place, so
// its text does not vanish during the fade; callers pass -1 then.
void MenuScreenController::ToggleInfoPopupPanel(int id)
{
    const bool opening = !infoPopupOpen_;
    infoPopupOpen_ = opening;
    OpenPanel(infoPopupGroup_, opening, nullptr);
    if (opening)
        infoPopup_->ShowPanel(id);
}

void MenuScreenController::ToggleDeveloperPanel()
{
    // Opening needs the tools, closing does not: an open panel can still be closed after they are
    // gone.
    if (!developerTools_ && !developerOpen_)
        return;
    developerOpen_ = !developerOpen_;
    OpenPanel(developerGroup_, developerOpen_, nullptr);
}

void MenuScreenController::SetDeveloperTools(StatisticsManagerHelper* tools)
{
    if (developerTools_ == tools)
        return;
    developerTools_ = tools;
    // Passing null hides the button again, but does not close a panel that is already open.
    developerButton_->SetActive(tools != nullptr);
    emit developerToolsChanged();
}

StatisticsManagerHelper* MenuScreenController::DeveloperTools() const
{
    return qobject_cast<StatisticsManagerHelper*>(developerTools_.data());
}

SettingsPanel* MenuScreenController::SettingsPanelRef() const { return static_cast<SettingsPanel*>(settingsPanel_); }

QUrl MenuScreenController::SettingsViewUrl() const
{
    return QUrl(QStringLiteral("qrc:/Genuvo/settings/SettingsPanelView.qml"));
}

QUrl MenuScreenController::DeveloperViewUrl() const
{
    // The file test needs the ":/" form of the resource path and the URL the "qrc:/" form; both
    // mean the same resource. A build without this view gets an empty URL.
    if (!QFile::exists(QStringLiteral(":/Genuvo/progress/DeveloperPanelView.qml")))
        return {};
    return QUrl(QStringLiteral("qrc:/Genuvo/progress/DeveloperPanelView.qml"));
}

QStringList MenuScreenController::InfoPopupTitles() const { return InfoTexts::Titles(); }
QStringList MenuScreenController::InfoPopupTexts() const { return InfoTexts::Texts(); }

// Closes one layer per call and tells whether there was one; false leaves the key or back step to
// the caller. With the info popup open over the info panel, the first call closes the popup and
// the second the panel.
bool MenuScreenController::CloseTopmostPanel()
{
    // The prompts are above everything of the menu, then the dialogues, then the panels.
    if (CanvasGroupFader::TargetVisible(rateThanks_) || CanvasGroupFader::TargetVisible(ratePanel_)) {
        RateAppDialogueClose();
        return true;
    }
    // The prompts keep no open flag, so their fade target tells whether they show; one that is
    // fading out no longer counts.
    if (CanvasGroupFader::TargetVisible(ownLessonPanel_)) {
        OwnLessonDialogueClose();
        return true;
    }
    if (createOpen_) {
        createDialogue_->OnClickCancel();
        return true;
    }
    if (deleteOpen_) {
        UserLessonDeleteDialogueCancel();
        return true;
    }
    if (shareOpen_) {
        UserLessonShareDialogueConfirm();
        return true;
    }
    // Asked before infoOpen_, because the popup lies over the info panel and both flags are set
    // then.
    if (infoPopupOpen_) {
        ToggleInfoPopupPanel(-1);
        return true;
    }
    if (infoOpen_) {
        ToggleInfoPanel();
        return true;
    }
    if (settingsOpen_) {
        // The reset's question inside the panel goes first.
        if (!SettingsPanelRef()->Escape())
            ToggleSettingsPanel();
        return true;
    }
    if (developerOpen_) {
        ToggleDeveloperPanel();
        return true;
    }
    return false;
}

// --- Prompts ----------------------------------------------------------------------------------

FullscreenFaderHelper* MenuScreenController::RateAppFader() const { return rateFader_; }
FullscreenFaderHelper* MenuScreenController::OwnLessonFader() const { return ownLessonFader_; }

void MenuScreenController::RateAppDialogueOpen()
{
    // No prompt comes up any more once Leave has run.
    if (left_)
        return;
    rateText_->SetText(tr("Wie wäre es mit einer Bewertung auf der Projektseite?"));
    rateFader_->EnableFader(12, 0.3, panelDuration);
    StartRoutine(AnimatePanel(ratePanel_, panelDuration, true, nullptr));
    emit overlayChanged();
}

void MenuScreenController::RateAppAccept()
{
    // The prompt's own controls: the question gives way to the thank-you panel.
    emit rateAppAccepted();
    // The two fades run side by side, and the prompt's dimmer stays up because the thank-you panel
    // still needs it.
    StartRoutine(AnimatePanel(ratePanel_, panelDuration, false, nullptr));
    StartRoutine(AnimatePanel(rateThanks_, panelDuration, true, nullptr));
    emit overlayChanged();
}

// Ends the prompt from either stage, question or thank-you.
void MenuScreenController::RateAppDialogueClose()
{
    rateFader_->DisableFader(panelDuration);
    StartRoutine(AnimatePanel(rateThanks_, panelDuration, false, nullptr));
    // Closed from the question too ("Später"): it goes with the thank-you panel.
    if (CanvasGroupFader::TargetVisible(ratePanel_))
        StartRoutine(AnimatePanel(ratePanel_, panelDuration, false, nullptr));
    emit overlayChanged();
}

void MenuScreenController::RateAppDisableOffer() { emit rateAppOfferDisabled(); }

void MenuScreenController::OwnLessonDialogueOpen()
{
    if (left_)
        return;
    ownLessonFader_->EnableFader(12, 0.3, panelDuration);
    StartRoutine(AnimatePanel(ownLessonPanel_, panelDuration, true, nullptr));
    emit overlayChanged();
}

void MenuScreenController::OwnLessonDialogueClose()
{
    ownLessonFader_->DisableFader(panelDuration);
    StartRoutine(AnimatePanel(ownLessonPanel_, panelDuration, false, nullptr));
    emit overlayChanged();
}

void MenuScreenController::OwnLessonDisableOffer() { emit ownLessonOfferDisabled(); }

void MenuScreenController::OwnLessonOnClickConfirm()
{
    // A second tap while the walk is under way must not start another one.
    if (goToOwnLessons_.Running())
        return;
    goToOwnLessons_ = StartRoutine(OwnLessonGoToOwnLessons());
}

// Leads from wherever the learner is to the own lessons: first close whatever is open, then climb
// to the books, then go down into the chapter. Each close is tied to its open state, because many
// of these calls are toggles and would open a closed panel.
Routine MenuScreenController::OwnLessonGoToOwnLessons()
{
    if (settingsOpen_)
        ToggleSettingsPanel();
    if (profileOpen_) {
        // The popup lies on the profile, so it goes before the profile does.
        if (profile_->IsAchievementOpen())
            profile_->CloseAchievementPopup();
        ToggleProfile();
    }
    OwnLessonDialogueClose();
    if (wordInfoOpen_ || (searchDialogues_ && searchDialogues_->WordInfoOpen())) {
        CloseWordInfoDialogue();
        if (searchDialogues_ && searchDialogues_->WordInfoOpen())
            searchDialogues_->ToggleWordInfoDialogue(0);
        // Lets the word information fade out before the next layer is closed.
        co_await WaitSeconds{panelDuration};
    }
    if (LessonInfoShown()) {
        // An explicit close: a toggle would open a lesson while the information is still opening.
        CloseLessonWordsDialogue();
        co_await WaitSeconds{panelDuration};
    }
    if (searchDialogues_ && searchDialogues_->WordSearchOpen())
        searchDialogues_->ToggleWordSearchDialogue(0);
    if (infoPopupOpen_)
        ToggleInfoPopupPanel(-1);
    if (infoOpen_)
        ToggleInfoPanel();
    if (developerOpen_)
        ToggleDeveloperPanel();
    if (createOpen_)
        createDialogue_->OnClickCancel();
    if (deleteOpen_)
        UserLessonDeleteDialogueCancel();
    if (shareOpen_)
        UserLessonShareDialogueConfirm();
    // Up to the books (the whole walk with the screen blocked), then into the own lessons.
    co_await WaitUntil{[this] { return !blocked_ || !returnWalk_.Running(); }};
    // Level 0 is the book level; from there no walk up is needed.
    if (MyMenuLevel > 0) {
        // A walk already running is stopped, so two do not change the level at the same time.
        homeWalk_.Stop();
        homeWalk_ = StartRoutine(HomeWalk(MyMenuLevel, levelStepTime, true));
        // The way into the own lessons starts from the books, so the climb has to be over first.
        co_await WaitUntil{[this] { return !homeWalk_.Running(); }};
    }
    TraverseToOwnLessons();
}

void MenuScreenController::OwnLessonRequestShow()
{
    // A new request replaces a waiting one: the wait starts over and only one prompt comes of it.
    ownLessonRequest_.Stop();
    ownLessonRequest_ = StartRoutine(OwnLessonRequestRoutine());
}

Routine MenuScreenController::OwnLessonRequestRoutine()
{
    // The prompt waits at least one full period and then looks again once per period while an
    // important popup is open. If the popup closes just after a look, the prompt comes almost a
    // period later.
    co_await WaitSeconds{ownLessonRequestWait};
    while (importantPopupOpen)
        co_await WaitSeconds{ownLessonRequestWait};
    OwnLessonDialogueOpen();
}

void MenuScreenController::Leave()
{
    if (left_)
        return;
    left_ = true;
    // A prompt still waiting for its time must not come up over a menu that is being left.
    ownLessonRequest_.Stop();
    emit menuLeaving();
}

// --- The top bar's buttons and the extra stops of the keyboard ---------------------------------

QList<GameObject*> MenuScreenController::ExtraStops() const
{
    QList<GameObject*> stops;
    // The order of this list is the order in which the keyboard visits the stops. The create
    // button and link controls join it only on the lesson level of the own-lessons chapter.
    if (MyMenuLevel == 2 && OwnLessonsChapter()) {
        stops << lessonButtonUserCreate_ << importLinkField_ << importLinkButton_;
    }
    // Hidden buttons are left out, so the list can grow or shrink between two key presses; an
    // index into it has to be checked on each use.
    for (ButtonElement* b : {searchButton_, settingsButton_, infoButton_, developerButton_, topBarLevelButton_})
        if (b->IsActive())
            stops << b;
    return stops;
}

QObject* MenuScreenController::FocusedExtra() const
{
    const QList<GameObject*> stops = ExtraStops();
    return barFocus_ >= 0 && barFocus_ < stops.size() ? stops[barFocus_] : nullptr;
}

// Moves the keyboard to a stop; an index outside the list becomes -1, which gives the focus back
// to the grid. A text field is activated at once, so typing can begin without a further key.
void MenuScreenController::SetBarFocus(int index)
{
    const QList<GameObject*> stops = ExtraStops();
    barFocus_ = index >= 0 && index < stops.size() ? index : -1;
    if (auto* field = qobject_cast<InputElement*>(FocusedExtra()))
        field->ActivateInputField();
    ApplyFocus();
}

// Joins the grid of entries and the extra stops into one ring for Tab. It returns true when the
// key was used up here; otherwise it returns false, leaves handled as it was, and the grid may
// treat the key.
bool MenuScreenController::HandleExtraKey(int key, bool shift, bool& handled)
{
    const QList<GameObject*> stops = ExtraStops();
    const int count = int(FocusList().size());
    const bool tab = key == Qt::Key_Tab && !shift;
    // Qt can report Shift+Tab as Key_Backtab or as Key_Tab with Shift, so both are accepted.
    const bool backtab = key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift);
    // The focused stop may have disappeared since the last key, for example with the developer
    // button; the keyboard is then back in the grid.
    if (barFocus_ >= stops.size())
        barFocus_ = -1;
    if (barFocus_ < 0) {
        // Tab past the last entry (or Shift+Tab before the first) leaves the grid.
        if ((tab && (count == 0 || focusIndex_ >= count - 1)) && !stops.isEmpty()) {
            // With four entries Tab leaves the grid from index 3; an empty grid is left at once.
            SetBarFocus(0);
            return handled = true;
        }
        if ((backtab && (count == 0 || focusIndex_ <= 0)) && !stops.isEmpty()) {
            // Going backwards enters the stops at their far end, so the ring closes in both
            // directions.
            SetBarFocus(int(stops.size()) - 1);
            return handled = true;
        }
        return false;
    }
    // A button is clicked and a text field activated. The key counts as handled either way, so the
    // entry focused in the grid does not react as well.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        GameObject* stop = stops[barFocus_];
        if (auto* b = qobject_cast<ButtonElement*>(stop))
            b->Click();
        else if (auto* field = qobject_cast<InputElement*>(stop))
            field->ActivateInputField();
        return handled = true;
    }
    if (tab || key == Qt::Key_Right) {
        if (barFocus_ + 1 < stops.size()) {
            SetBarFocus(barFocus_ + 1);
        } else {
            // Past the last stop the ring goes on at the first entry of the grid.
            barFocus_ = -1;
            focusIndex_ = 0;
            ApplyFocus();
        }
        return handled = true;
    }
    if (backtab || key == Qt::Key_Left) {
        if (barFocus_ > 0) {
            SetBarFocus(barFocus_ - 1);
        } else {
            barFocus_ = -1;
            // Before the first stop comes the last entry of the grid; with no entries the index
            // stays at 0 and not -1.
            focusIndex_ = std::max(0, count - 1);
            ApplyFocus();
        }
        return handled = true;
    }
    // Up and Down leave the stops too, but unlike Tab they return to the entry that had the focus
    // before.
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        barFocus_ = -1;
        ApplyFocus();
        return handled = true;
    }
    return false;
}

} // namespace gv
