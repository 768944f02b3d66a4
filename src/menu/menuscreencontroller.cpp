/*
 * Runs the menu screen: books, chapters and lessons as three levels of buttons, with the lesson
 * information, word card and profile laid over them. Taps, keys and the automatic walks all move
 * through TraverseHierarchy, which builds the next level's buttons when the choice changed and
 * then calls SetLevel to show it and place the focus. The current book, chapter and lesson indexes
 * are the shared state from which the lookups, the dialogues and StartGame work. Timed walks run
 * as routines; those that must not be disturbed block the input first and have to release it on
 * each way out.
 */
#include "menuscreencontroller.h"

#include "content/datacontroller.h"
#include "dialogues.h"
#include "fullscreenfaderhelper.h"
#include "ownlessons/deeplinkmanager.h"
#include "ownlessons/usermanager.h"
#include "platform/log.h"
#include "platform/screens.h"
#include "progress/achievementmanager.h"
#include "progress/statisticsexperiencehelper.h"
#include "progress/statisticsmanager.h"
#include "quiz/audiomanager.h"
#include "quiz/wordcard.h"
#include "settings/playerprefsservice.h"

#include <QMetaObject>
#include "dialogues.h"

#include <algorithm>
#include <cmath>

namespace gv {
namespace {

// These names are the triggers of bookAnimator_: the constructor's transitions and ShowState use
// the same four, so a new state needs its trigger in both places.
const QString kToBook = QStringLiteral("ToBook");
const QString kToChapter = QStringLiteral("ToChapter");
const QString kToLesson = QStringLiteral("ToLesson");
const QString kToLessonInfo = QStringLiteral("ToLessonInfo");

// A book's cover image by its number (the level books A1..C1, the rules book, the own book).
QString CoverFor(const Book& book, int position)
{
    // The two special books are recognised by number, because their names do not start with a
    // level.
    switch (book.number) {
    case DataController::userLessonBookNumber:
        return QStringLiteral("book-personal");
    case DataController::noHardestWordsBookNumber:
        return QStringLiteral("book-rules");
    default:
        break;
    }
    // Level books are matched by the start of their name, so a book called "B1 Beruf" gets
    // book-b1. A name without a level falls back to its place in the list, wrapped to the five
    // covers: position 6 gives 6 % 5 = 1 and so book-a2.
    static const char* levels[] = {"A1", "A2", "B1", "B2", "C1"};
    for (int i = 0; i < 5; ++i)
        if (book.name.startsWith(QLatin1String(levels[i])))
            return QStringLiteral("book-") + QString::fromLatin1(levels[i]).toLower();
    return QStringLiteral("book-") + QString::fromLatin1(levels[position % 5]).toLower();
}

// Only exactly 1 takes the singular; 0 takes the plural form, as German does.
QString Plural(int n, const QString& one, const QString& many)
{
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

} // namespace

int MenuScreenController::ColumnsFor(double width)
{
    // Written as a negated comparison so that NaN is caught together with zero and negative
    // widths, before it could reach the conversion to int. A view that has no width yet therefore
    // gets one column.
    if (!(width > 0))
        return 1;
    // Rounded down, so that a column is not narrower than minColumnWidth: a width of 2.9 times
    // that minimum gives 2 columns, if maxColumns allows 2. Less than one minimum still gives 1,
    // and HandleKey relies on a step of at least one row.
    return std::clamp(int(std::floor(width / minColumnWidth)), 1, maxColumns);
}

// Builds the whole element tree once; Start() later only fills and resets it. The parents matter:
// controls are created under the bar or level they belong to, and these hang under screenInput_,
// which SetBlocked locks. The input blocker and the crown flight are direct children of the
// controller instead. Members set to nullptr in the list are created in the body, where what they
// need is ready.
MenuScreenController::MenuScreenController(QObject* parent, MenuCollaborators collaborators)
    : GameObject(parent),
      collaborators_(collaborators),
      screenInput_(new InteractionGroup(this)),
      inputBlocker_(new GameObject(this, QStringLiteral("InputBlocker"))),
      tutorialBackground_(new GameObject(this)),
      gameModeCanvasGroup_(new InteractionGroup(screenInput_)),
      bookAnimator_(nullptr),
      scrollRectBook_(new ScrollViewElement(gameModeCanvasGroup_)),
      scrollRectChapter_(new ScrollViewElement(gameModeCanvasGroup_)),
      scrollRectLesson_(new ScrollViewElement(gameModeCanvasGroup_)),
      chapterPanelText_(new TextElement(gameModeCanvasGroup_)),
      lessonPanelText_(new TextElement(gameModeCanvasGroup_)),
      levelTitleText_(new TextElement(gameModeCanvasGroup_)),
      bookLevel_(new InteractionGroup(gameModeCanvasGroup_)),
      chapterLevel_(new InteractionGroup(gameModeCanvasGroup_)),
      lessonLevel_(new InteractionGroup(gameModeCanvasGroup_)),
      bookButtons_(new ElementList(bookLevel_)),
      chapterButtons_(new ElementList(chapterLevel_)),
      lessonButtons_(new ElementList(lessonLevel_)),
      cgButtonsMainMenu_(new InteractionGroup(screenInput_)),
      cgButtonsChapterLesson_(new InteractionGroup(screenInput_)),
      cgButtonsChapterUserLesson_(new InteractionGroup(screenInput_)),
      cgButtonsLessonInfo_(new InteractionGroup(screenInput_)),
      backButton_(new ButtonElement(cgButtonsChapterLesson_)),
      homeButton_(new ButtonElement(cgButtonsChapterLesson_)),
      searchButton_(new ButtonElement(cgButtonsMainMenu_)),
      topBarLevelButton_(new ButtonElement(cgButtonsMainMenu_)),
      userLessonAddButton_(new ButtonElement(cgButtonsChapterUserLesson_)),
      lessonButtonUserCreate_(new ButtonElement(lessonLevel_)),
      lessonButtonUserCreateMaxLessons_(new TextElement(lessonLevel_)),
      lessonInfo_(new LessonInfoManager(screenInput_)),
      wordInfoPanel_(new InteractionGroup(screenInput_)),
      wordCard_(nullptr),
      wordInfoClose_(new ButtonElement(wordInfoPanel_)),
      profile_(nullptr),
      topBarLevel_(nullptr),
      crownFly_(nullptr),
      hearts_(nullptr)
{
    // The book area: one state per level and the lesson information over the lessons.
    AnimationTimeline t;
    t.initial = QStringLiteral("Books");
    // The four states share one curve: "enter" rises from 0 to 1 over levelStepTime, the same time
    // that HomeWalk waits between two levels.
    const auto enter = [] {
        return std::vector<AnimationCurve>{{QStringLiteral("enter"), {{0.0, 0.0}, {levelStepTime, 1.0}}, Interpolation::Smooth}};
    };
    t.states = {
        {QStringLiteral("Books"), levelStepTime, false, {}, enter(), {}},
        {QStringLiteral("Chapters"), levelStepTime, false, {}, enter(), {}},
        {QStringLiteral("Lessons"), levelStepTime, false, {}, enter(), {}},
        {QStringLiteral("LessonInfo"), levelStepTime, false, {}, enter(), {}},
    };
    t.transitions = {
        {kToBook, QStringLiteral("Books"), {}, false, false},
        {kToChapter, QStringLiteral("Chapters"), {}, false, false},
        {kToLesson, QStringLiteral("Lessons"), {}, false, false},
        {kToLessonInfo, QStringLiteral("LessonInfo"), {}, false, false},
    };
    bookAnimator_ = new Animator(gameModeCanvasGroup_, t, this);
    bookAnimator_->Play(QStringLiteral("Books"), 1.0);

    backButton_->SetLabel(QStringLiteral("Zurück"));
    homeButton_->SetLabel(QStringLiteral("Start"));
    searchButton_->SetLabel(QStringLiteral("Suchen"));
    topBarLevelButton_->SetLabel(QStringLiteral("Profil"));
    userLessonAddButton_->SetLabel(QStringLiteral("Neue Übung"));
    lessonButtonUserCreate_->SetLabel(QStringLiteral("Eigene Übung erstellen"));
    wordInfoClose_->SetLabel(QStringLiteral("Schließen"));

    // The card asks this for each language number it wants to show. Without preferences the answer
    // is false. The service is looked up at each call, so a change of the settings is seen without
    // rebuilding the card.
    wordCard_ = new WordCard(wordInfoPanel_, [this](int language) {
        PlayerPrefsService* prefs = collaborators_.prefs ? collaborators_.prefs : PlayerPrefsService::Instance();
        return prefs && prefs->prefs && prefs->prefs->GetLanguage(language);
    });
    profile_ = new MenuProfilePanelHelper(screenInput_, {collaborators_.experience, collaborators_.achievements,
                                                         collaborators_.statistics, collaborators_.fader,
                                                         collaborators_.audio});
    topBarLevel_ = new MenuTopBarLevel(cgButtonsMainMenu_, collaborators_.experience);
    // The heart sits in the top bar: it takes no taps while the bars are locked.
    hearts_ = new MenuHearts(cgButtonsMainMenu_, {collaborators_.prefs, collaborators_.audio, collaborators_.fader});
    crownFly_ = new CrownFlyToLesson(this, collaborators_.audio);
    crownFly_->SetActive(false);
    // Hidden from the start (the view may draw before the first frame starts the controller).
    SetBlocked(false);
    wordInfoPanel_->SetActive(false);
    tutorialBackground_->SetActive(false);
    cgButtonsChapterLesson_->SetActive(false);
    cgButtonsChapterUserLesson_->SetActive(false);
    cgButtonsLessonInfo_->SetActive(false);
    lessonButtonUserCreate_->SetActive(false);
    lessonButtonUserCreateMaxLessons_->SetActive(false);
    chapterLevel_->SetActive(false);
    lessonLevel_->SetActive(false);
    // The walk after a round ends without releasing the input when it starts a crown flight; this
    // callback releases it. It runs for a normal landing as well as for the end forced by
    // CrownFallback.
    crownFly_->onFinished = [this] { ReleaseAfterWalk(); };

    connect(backButton_, &ButtonElement::clicked, this, &MenuScreenController::BackButton);
    connect(homeButton_, &ButtonElement::clicked, this, &MenuScreenController::HomeButton);
    connect(searchButton_, &ButtonElement::clicked, this, &MenuScreenController::searchRequested);
    connect(topBarLevelButton_, &ButtonElement::clicked, this, &MenuScreenController::ToggleProfile);
    connect(profile_->CloseButton(), &ButtonElement::clicked, this, &MenuScreenController::ToggleProfile);
    connect(userLessonAddButton_, &ButtonElement::clicked, this, &MenuScreenController::UserLessonCreateNewDialogueOpen);
    connect(lessonButtonUserCreate_, &ButtonElement::clicked, this, &MenuScreenController::UserLessonCreateNewDialogueOpen);
    connect(wordInfoClose_, &ButtonElement::clicked, this, &MenuScreenController::CloseWordInfoDialogue);
    // The card's case forms open and close on its case button, as on the quiz's and the search's cards.
    connect(wordCard_->Cases()->KasusButton(), &ButtonElement::clicked, this, [this] {
        CaseForms* cases = wordCard_->Cases();
        // The sound is chosen from the state before the switch: panels that are visible now are
        // about to be hidden.
        Play(cases->KasusPanelsVisible() ? a_CasusButtonHide : a_CasusButtonShow);
        cases->DisplayKasusPanels(!cases->KasusPanelsVisible());
    });
    connect(lessonInfo_->StartButton(), &ButtonElement::clicked, this, &MenuScreenController::StartGame);
    // While the information is shown, ToggleLessonWordsDialogue closes it without using the index
    // as a choice, so passing the current one is only a formality.
    connect(lessonInfo_->CloseButton(), &ButtonElement::clicked, this, [this] { ToggleLessonWordsDialogue(currentLessonIndex); });
    connect(lessonInfo_->RandomButton(), &ButtonElement::clicked, this, &MenuScreenController::ReBuildLessonWordsDialogueRandom);
    connect(lessonInfo_, &LessonInfoManager::wordOpenRequested, this, &MenuScreenController::ToggleWordInfoDialogue);
    connect(profile_, &MenuProfilePanelHelper::achievementChanged, this, &MenuScreenController::overlayChanged);
    MakeDialogues();
}

MenuScreenController::~MenuScreenController() = default;

void MenuScreenController::OnDestroy()
{
    Leave();
    // The hooks set in Start() belong to this menu, so the link manager gets empty ones when the
    // menu goes.
    if (ProcessDeepLinkManager* links = collaborators_.deepLinks ? collaborators_.deepLinks : ProcessDeepLinkManager::Instance())
        links->SetMenuHooks({}, {});
}

DataController* MenuScreenController::Dc() const
{
    // Before Start() the collaborator may still be null, so each caller goes through this
    // fallback. The result can be null too, and callers check it before use.
    return collaborators_.dataController ? collaborators_.dataController : DataController::Instance();
}

void MenuScreenController::Play(const QString& clip) const
{
    AudioManager* audio = collaborators_.audio ? collaborators_.audio : AudioManager::instance;
    if (audio && !clip.isEmpty())
        audio->PlaySingle(clip);
}

void MenuScreenController::Start()
{
    Log::Debug(QStringLiteral("Menu Started loading"));
    // The global instances are looked up once here and kept, so a collaborator passed in at
    // construction takes precedence over them.
    if (!collaborators_.dataController)
        collaborators_.dataController = DataController::Instance();
    if (!collaborators_.prefs)
        collaborators_.prefs = PlayerPrefsService::Instance();
    // The book buttons must exist and MyMenuLevel must be 0 before StartFocusFor(0) further down:
    // it counts the buttons of the current level and falls back to 0 when the remembered book is
    // out of range.
    BuildBookButtons();
    MyMenuLevel = 0;
    // With -1 stored, the first book or chapter chosen always differs from the current one, so
    // TraverseHierarchy builds its buttons.
    currentBookIndex = currentChapterIndex = currentLessonIndex = -1;
    SetBlocked(false);
    gameModeCanvasGroup_->SetActive(true);
    profile_->Panel()->SetActive(false);
    profileOpen_ = false;
    lessonInfo_->Panel()->SetActive(false);
    wordInfoPanel_->SetActive(false);
    wordInfoOpen_ = false;
    infoState_ = InfoState::Closed;
    cgButtonsChapterLesson_->SetActive(false);
    cgButtonsChapterUserLesson_->SetActive(false);
    cgButtonsLessonInfo_->SetActive(false);
    lessonButtonUserCreate_->SetActive(false);
    lessonButtonUserCreateMaxLessons_->SetActive(false);
    crownFly_->SetActive(false);
    bookLevel_->SetActive(true);
    chapterLevel_->SetActive(false);
    lessonLevel_->SetActive(false);
    levelTitleText_->SetText(QStringLiteral("Bücher"));
    hearts_->UpdateHeart();
    focusIndex_ = StartFocusFor(0);
    ApplyFocus();
    emit levelChanged();
    emit overlayChanged();

    ResetDialogues();
    left_ = false;
    // The link import rebuilds the own lessons' level when it shows.
    if (!collaborators_.deepLinks)
        collaborators_.deepLinks = ProcessDeepLinkManager::Instance();
    if (collaborators_.deepLinks) {
        // The link manager keeps these functions, and they may be called when this menu is already
        // gone or being destroyed. The QPointer turns null on deletion, and IsDestroyed() covers
        // the time between.
        QPointer<MenuScreenController> self(this);
        collaborators_.deepLinks->SetMenuHooks(
            [self] { return self && !self->IsDestroyed() && self->wasLastInUserLessonDeeplink(); },
            [self] {
                if (self && !self->IsDestroyed())
                    self->reload_ = self->StartRoutine(self->ReloadUserLessonsFromDeeplink());
            });
    }

    DataController* dc = Dc();
    // This comes after the reset above because the walk starts from the book level and blocks the
    // input itself; the SetBlocked(false) of the reset would otherwise undo that. Three valid
    // indexes are required, as -1 stands for no previous round.
    if (dc && dc->traverseToPreviousLesson && dc->previousRoundBookIndex != -1 && dc->previousRoundChapterIndex != -1
        && dc->previousRoundLessonIndex != -1)
        TraverseToPreviousLesson();
    tutorialBackground_->SetActive(false);
    emit menuStarted();
}

// --- Positions ----------------------------------------------------------------------------------

const Book* MenuScreenController::CurrentBook() const
{
    // The pointer leads into allBooks and is good only until that list changes, so callers fetch
    // it again instead of keeping it across a wait or a rebuild. With no data or an index of -1
    // the result is null.
    DataController* dc = Dc();
    if (!dc || currentBookIndex < 0 || currentBookIndex >= dc->allBooks.size())
        return nullptr;
    return &dc->allBooks[currentBookIndex];
}

const Chapter* MenuScreenController::CurrentChapter() const
{
    // Null passes on from the book: no current book means no current chapter, whatever
    // currentChapterIndex still holds.
    const Book* book = CurrentBook();
    if (!book || currentChapterIndex < 0 || currentChapterIndex >= book->chapters.size())
        return nullptr;
    return &book->chapters[currentChapterIndex];
}

const QList<Lesson>* MenuScreenController::ShownLessons() const
{
    // Own lessons come straight from the book list. For other chapters the lessons are those
    // prepared in currentChapterData, so the chapter must have gone through BuildLessonButtons or
    // another SetupCurrentChapterData call first. Button indexes, the focus and StartGame all
    // count in this list. Dc() needs no check here, since a current chapter cannot exist without
    // it.
    const Chapter* chapter = CurrentChapter();
    if (!chapter)
        return nullptr;
    if (chapter->id == DataController::userLessonChapterId)
        return &chapter->lessons;
    return &Dc()->currentChapterData.lessons;
}

bool MenuScreenController::ChapterSelectable(const Chapter& chapter) const
{
    // An empty chapter cannot be entered, except the learner's own: it must open while empty,
    // because the controls for creating the first lesson are inside.
    return !chapter.lessons.isEmpty() || chapter.id == DataController::userLessonChapterId;
}

// --- Buttons ------------------------------------------------------------------------------------

Menu_Button* MenuScreenController::MakeButton(ElementList* list, const QString& /*templateName*/)
{
    // Made under the list but shown to the view only once it is set up (ShowButton), so the view
    // draws each entry once, with its final content.
    return new Menu_Button(list);
}

void MenuScreenController::ShowButton(ElementList* list, Menu_Button* button, const QString& templateName)
{
    list->Append(button, templateName);
}

void MenuScreenController::BuildBookButtons()
{
    // The old buttons go before the data is checked, so without a data controller the level is
    // left empty rather than outdated.
    bookButtons_->DestroyAll();
    DataController* dc = Dc();
    if (!dc)
        return;
    for (int i = 0; i < dc->allBooks.size(); ++i) {
        const Book& book = dc->allBooks[i];
        Menu_Button* b = MakeButton(bookButtons_, QStringLiteral("BookButton"));
        b->Setup(book.name, QStringLiteral("down"), i, false, StatisticsLesson(), dc->GetBookCrownFraction(i), false,
                 true, false, true);
        b->SetCoverSource(CoverFor(book, i));
        int lessons = 0;
        for (const Chapter& c : book.chapters)
            lessons += int(c.lessons.size());
        // The own book shows its chapter count alone. Another book with 3 chapters and 12 lessons
        // reads "3 Kapitel · 12 Übungen"; Kapitel is the same word in singular and plural, hence
        // the repeated argument.
        b->DetailText()->SetText(book.number == DataController::userLessonBookNumber
                                     ? Plural(int(book.chapters.size()), QStringLiteral("Kapitel"), QStringLiteral("Kapitel"))
                                     : Plural(int(book.chapters.size()), QStringLiteral("Kapitel"), QStringLiteral("Kapitel"))
                                           + QStringLiteral(" · ") + Plural(lessons, QStringLiteral("Übung"), QStringLiteral("Übungen")));
        // The index comes back with the signal, so it is the i given to Setup. It stays right only
        // while buttons and books have the same order.
        connect(b, &Menu_Button::mainClicked, this, [this](int index) { TraverseHierarchy(QStringLiteral("down"), index); });
        if (i == dc->previousRoundBookIndex)
            b->SetHighlight(true);
        ShowButton(bookButtons_, b, QStringLiteral("BookButton"));
    }
}

void MenuScreenController::BuildChapterButtons()
{
    // Appends to the list without emptying it, so the caller clears the old chapter buttons first.
    // Needs currentBookIndex to be set; without a valid book nothing happens.
    const Book* book = CurrentBook();
    if (!book)
        return;
    chapterPanelText_->SetText(book->name);
    for (int j = 0; j < book->chapters.size(); ++j) {
        const Chapter& chapter = book->chapters[j];
        Menu_Button* b = MakeButton(chapterButtons_, QStringLiteral("ChapterButton"));
        // The progress bar is asked for only when the book's number is below that of the own book;
        // the fraction is passed in either case.
        b->Setup(chapter.name, QStringLiteral("down"), j, false, StatisticsLesson(),
                 Dc()->GetChapterCrownFraction(currentBookIndex, j), false,
                 book->number < DataController::userLessonBookNumber, false, false);
        const int n = int(chapter.lessons.size());
        b->DetailText()->SetText(chapter.id == DataController::dynamicChapterId
                                     ? QStringLiteral("Wörter nach deinem Stand")
                                     : Plural(n, QStringLiteral("Übung"), QStringLiteral("Übungen")));
        connect(b, &Menu_Button::mainClicked, this, [this](int index) { TraverseHierarchy(QStringLiteral("down"), index); });
        // The same rule is checked again in TraverseHierarchy, because the automatic walks come
        // there without passing through the button.
        if (!ChapterSelectable(chapter))
            b->SetInteractable(false);
        ShowButton(chapterButtons_, b, QStringLiteral("ChapterButton"));
    }
}

// Prepares the chapter's data and makes one button per lesson. The only wait is the last line, so
// once the routine runs, the list is completed in one go. It appends to what is there, so
// ClearLessonButtons has to run before it.
Routine MenuScreenController::BuildLessonButtons()
{
    const Book* book = CurrentBook();
    const Chapter* chapter = CurrentChapter();
    DataController* dc = Dc();
    if (!book || !chapter || !dc)
        co_return;
    // Set before the data is prepared, since the choice of set-up below depends on it. The second
    // argument becomes false for the own chapter and for the book numbered
    // noHardestWordsBookNumber, and true elsewhere.
    isUserLesson = chapter->id == DataController::userLessonChapterId;
    if (chapter->id == DataController::dynamicChapterId)
        dc->SetupCurrentChapterDataDynamic();
    else
        dc->SetupCurrentChapterData(chapter->id, !isUserLesson && book->number != DataController::noHardestWordsBookNumber);
    // Re-read: the calls above do not touch allBooks, but stay safe against a rebuilt list.
    chapter = CurrentChapter();
    book = CurrentBook();
    if (!chapter || !book)
        co_return;
    // A single lesson with an id from 0 to 99990 switches resizing off for the whole chapter. Ids
    // 5 and 100001 together give false, 100001 alone gives true, and so does a chapter without
    // lessons.
    bool resize = true;
    for (const Lesson& l : chapter->lessons)
        if (l.id >= 0 && l.id <= 99990)
            resize = false;
    lessonPanelText_->SetText(book->name + QLatin1Char('\n') + chapter->name);
    const QList<Lesson>* shown = ShownLessons();
    for (int k = 0; shown && k < shown->size(); ++k) {
        const Lesson& lesson = (*shown)[k];
        Menu_Button* b = MakeButton(lessonButtons_, QStringLiteral("LessonButton"));
        // The lesson's crowns as the curriculum holder keeps them (read from the statistics when
        // the chapter was prepared; own lessons by their own ids).
        b->Setup(lesson.name, QStringLiteral("down"), k, true, StatisticsLesson(lesson.id, lesson.crowns), 0, resize,
                 false, isUserLesson, false);
        const int words = int(lesson.lessonWords.size());
        // The repetition lesson says how many words are due, or when the next one is.
        b->DetailText()->SetText(lesson.id == DataController::repetitionLessonId && !dc->repetitionLine.isEmpty()
                                     ? dc->repetitionLine
                                     : Plural(words, QStringLiteral("Wort"), QStringLiteral("Wörter")));
        // The same limit as in StartGame, so the play control is off for a lesson that could not
        // start. The button itself stays tappable and opens the lesson information, where words
        // can still be looked at.
        b->PlayButton()->SetInteractable(words > DataController::maxUnplayableWordCount);
        connect(b, &Menu_Button::mainClicked, this, &MenuScreenController::ToggleLessonWordsDialogue);
        connect(b, &Menu_Button::playClicked, this, [this](int index) { TraverseHierarchy(QStringLiteral("down"), index); });
        connect(b, &Menu_Button::deleteClicked, this, &MenuScreenController::UserLessonDeleteDialogueOpen);
        // All three positions must match. Comparing the lesson index alone would highlight the
        // lesson at the same place in every chapter.
        if (currentBookIndex == dc->previousRoundBookIndex && currentChapterIndex == dc->previousRoundChapterIndex
            && k == dc->previousRoundLessonIndex)
            b->SetHighlight(true);
        ShowButton(lessonButtons_, b, QStringLiteral("LessonButton"));
    }
    // Set in both directions, so the import controls also disappear when an ordinary chapter is
    // built after the own one.
    importLinkField_->SetActive(isUserLesson);
    importLinkButton_->SetActive(isUserLesson);
    if (isUserLesson) {
        UserLessonManager* um = collaborators_.userLessons ? collaborators_.userLessons : UserLessonManager::Instance();
        const int count = um ? um->GetUserLessonCount() : 0;
        const int max = um ? um->maxUserLessons : 10;
        // With room for 10 and 9 stored, left is 1 and the singular is used; with 10 stored it is
        // 0, the text says that no more can be added, and both add buttons are disabled. A
        // negative rest is treated like 0. Without a manager the count is 0 and the limit 10.
        const int left = max - count;
        lessonButtonUserCreate_->SetActive(true);
        lessonButtonUserCreateMaxLessons_->SetActive(true);
        lessonButtonUserCreateMaxLessons_->SetText(
            left <= 0 ? QStringLiteral("Du kannst keine weiteren eigenen Übungen hinzufügen.")
                      : QStringLiteral("Du kannst noch ") + QString::number(left) + QStringLiteral(" eigene ")
                            + (left == 1 ? QStringLiteral("Übung") : QStringLiteral("Übungen")) + QStringLiteral(" hinzufügen."));
        userLessonAddButton_->SetInteractable(count < max);
        lessonButtonUserCreate_->SetInteractable(count < max);
    }
    co_await NextFrame{};
}

void MenuScreenController::ClearChapterButtons() { chapterButtons_->DestroyAll(); }

// Hides the own-lesson controls together with the buttons, because BuildLessonButtons shows the
// create button and its text for the own chapter but does not hide them for another.
void MenuScreenController::ClearLessonButtons()
{
    lessonButtons_->DestroyAll();
    lessonButtonUserCreate_->SetActive(false);
    lessonButtonUserCreateMaxLessons_->SetActive(false);
    importLinkField_->SetActive(false);
    importLinkButton_->SetActive(false);
}

void MenuScreenController::SetButtonOutline(Menu_Button* button, bool outline)
{
    // Callers pass the result of a cast on a list lookup, which is null when there is no such
    // button; that case is skipped here once for all of them.
    if (button)
        button->SetOutline(outline);
}

void MenuScreenController::ClearBookButtonOutlines()
{
    for (Menu_Button* b : BookButtons())
        b->SetOutline(false);
}

void MenuScreenController::ClearChapterButtonOutlines()
{
    for (Menu_Button* b : ChapterButtons())
        b->SetOutline(false);
}

void MenuScreenController::ClearLessonButtonOutlines()
{
    for (Menu_Button* b : LessonButtons())
        b->SetOutline(false);
}

// --- Levels -------------------------------------------------------------------------------------

void MenuScreenController::ShowState(const QString& trigger)
{
    // The other triggers are withdrawn before the new one is set. Two quick steps, such as into a
    // chapter and back, then leave only the last request standing, and an earlier one cannot move
    // the book area afterwards.
    for (const QString& t : {kToBook, kToChapter, kToLesson, kToLessonInfo})
        if (t != trigger)
            bookAnimator_->ResetTrigger(t);
    bookAnimator_->SetTrigger(trigger);
}

// Makes one level visible and places title and focus. direction is 1 on the way down and -1 on the
// way up, for the slide. The level's data and buttons should be ready before the call, because
// title and focus are taken from them.
void MenuScreenController::SetLevel(int level, int direction)
{
    // Stored first: FocusList() reads it, and both StartFocusFor and ApplyFocus below work on the
    // list it selects.
    MyMenuLevel = level;
    // Only the level shown takes input: a button of another level never acts.
    bookLevel_->SetActive(level == 0);
    chapterLevel_->SetActive(level == 1);
    lessonLevel_->SetActive(level == 2);
    slideDirection_ = direction;
    switch (level) {
    case 0: levelTitleText_->SetText(QStringLiteral("Bücher")); break;
    // BuildChapterButtons put the book's name into this text, so it is also right when the level
    // is entered from below without a rebuild.
    case 1: levelTitleText_->SetText(chapterPanelText_->Text()); break;
    default: {
        const Chapter* c = CurrentChapter();
        levelTitleText_->SetText(c ? c->name : QString());
        break;
    }
    }
    focusIndex_ = StartFocusFor(level);
    // Any focus on the bar controls ends with the level. ApplyFocus marks a grid button only while
    // barFocus_ is negative.
    barFocus_ = -1;
    ApplyFocus();
    emit levelChanged();
}

// The single way between levels. "down" takes an index in the list of the current level: a book,
// then a chapter, and on the lesson level the lesson to play. "up" ignores the index. A call with
// an index out of range returns before anything has changed, and so does an unknown direction.
void MenuScreenController::TraverseHierarchy(const QString& direction, int buttonIndex)
{
    DataController* dc = Dc();
    if (!dc)
        return;
    if (direction == QLatin1String("down")) {
        if (MyMenuLevel == 0) {
            if (buttonIndex < 0 || buttonIndex >= dc->allBooks.size())
                return;
            // Choosing the same book again keeps its chapter and lesson buttons and the remembered
            // chapter. A different book invalidates everything below it: both lists are emptied
            // and the lower indexes return to -1, so that chapter 2 of the new book is not
            // mistaken for the chapter 2 already built.
            if (buttonIndex != currentBookIndex) {
                currentBookIndex = buttonIndex;
                ClearBookButtonOutlines();
                SetButtonOutline(qobject_cast<Menu_Button*>(bookButtons_->At(buttonIndex)), true);
                ClearChapterButtons();
                BuildChapterButtons();
                ClearLessonButtons();
                currentChapterIndex = -1;
                currentLessonIndex = -1;
            }
            ScrollRectHelper::ScrollToTop(scrollRectChapter_, this);
            ShowState(kToChapter);
            cgButtonsChapterLesson_->SetActive(true);
            // Done on each visit and not while building, so the name is also bold when the chapter
            // buttons were kept. Highlighting twice does no harm.
            if (currentBookIndex == dc->previousRoundBookIndex)
                if (auto* b = qobject_cast<Menu_Button*>(chapterButtons_->At(dc->previousRoundChapterIndex)))
                    b->SetHighlight(true);
            SetLevel(1, 1);
            Play(a_ButtonForward);
        } else if (MyMenuLevel == 1) {
            const Book* book = CurrentBook();
            if (!book || buttonIndex < 0 || buttonIndex >= book->chapters.size()
                || !ChapterSelectable(book->chapters[buttonIndex]))
                return;
            // As with books, the same chapter keeps its lesson buttons. A new one sets its index
            // before the build starts, since BuildLessonButtons finds its chapter through
            // currentChapterIndex.
            if (buttonIndex != currentChapterIndex) {
                currentChapterIndex = buttonIndex;
                ClearChapterButtonOutlines();
                SetButtonOutline(qobject_cast<Menu_Button*>(chapterButtons_->At(buttonIndex)), true);
                ClearLessonButtons();
                StartRoutine(BuildLessonButtons());
                currentLessonIndex = -1;
            }
            // CurrentChapter() cannot be null at this point: the index was checked against the
            // book's chapters above and is now the current one.
            const bool own = CurrentChapter()->id == DataController::userLessonChapterId;
            if (own) {
                // BuildLessonButtons sets this flag too, but it does not run when the same chapter
                // is entered again, and the way up has cleared the flag in between.
                isUserLesson = true;
                cgButtonsChapterUserLesson_->SetActive(true);
            }
            ScrollRectHelper::ScrollToTop(scrollRectLesson_, this);
            ShowState(kToLesson);
            SetLevel(2, 1);
            Play(a_ButtonForward);
            if (own)
                emit ownLessonsChapterOpened();
        } else if (MyMenuLevel == 2) {
            const QList<Lesson>* shown = ShownLessons();
            if (!shown || buttonIndex < 0 || buttonIndex >= shown->size())
                return;
            // On the lesson level "down" means play: the index is stored first because StartGame
            // takes its lesson from currentLessonIndex.
            currentLessonIndex = buttonIndex;
            StartGame();
        }
        return;
    }
    if (direction != QLatin1String("up"))
        return;
    Play(a_ButtonBackward);
    // Going up leaves the chosen indexes and the built buttons as they are, which lets the same
    // choice reopen its level without a rebuild.
    if (MyMenuLevel == 2) {
        ShowState(kToChapter);
        isUserLesson = false;
        const Chapter* c = CurrentChapter();
        // The chapter is still the one being left, because the index is not reset on the way up;
        // so this can tell whether the add bar has to go.
        if (c && c->id == DataController::userLessonChapterId)
            cgButtonsChapterUserLesson_->SetActive(false);
        SetLevel(1, -1);
    } else if (MyMenuLevel == 1) {
        ShowState(kToBook);
        cgButtonsChapterLesson_->SetActive(false);
        SetLevel(0, -1);
    }
}

void MenuScreenController::CloseOverlays()
{
    // Closes one panel per round until none reports that it was closed. CloseTopmostPanel must
    // therefore return false once nothing is open, or the loop would not end.
    while (CloseTopmostPanel()) {
    }
    if (wordInfoOpen_)
        CloseWordInfoDialogue();
    if (profileOpen_)
        ToggleProfile();
    // Last, since the word card lies over the lesson information. The call acts as a toggle and
    // would open the information if it were not shown, hence the check.
    if (LessonInfoShown())
        ToggleLessonWordsDialogue(currentLessonIndex);
}

void MenuScreenController::BackButton()
{
    // Each press undoes one layer, from the top down: panels, the enlarged badge, the word card,
    // the profile, the lesson information. Only when none of them is open does the press go up a
    // level. The order has to follow the order on the screen, or a covered layer would close
    // first.
    if (blocked_)
        return;
    if (CloseTopmostPanel())
        return;
    if (profile_->IsAchievementOpen()) {
        profile_->CloseAchievementPopup();
        return;
    }
    if (wordInfoOpen_) {
        CloseWordInfoDialogue();
        return;
    }
    if (profileOpen_) {
        ToggleProfile();
        return;
    }
    if (LessonInfoShown()) {
        ToggleLessonWordsDialogue(currentLessonIndex);
        return;
    }
    TraverseHierarchy(QStringLiteral("up"), -1);
}

void MenuScreenController::HomeButton()
{
    // A second press during the walk home is ignored; a new walk would count the levels again from
    // the middle of the first.
    if (blocked_ || homeWalk_.Running())
        return;
    if (profile_->IsAchievementOpen())
        profile_->CloseAchievementPopup();
    // Overlays go first, because the walk moves the levels underneath and does not touch what lies
    // over them.
    CloseOverlays();
    homeWalk_ = StartRoutine(HomeWalk(MyMenuLevel, levelStepTime, true));
}

void MenuScreenController::TraverseToBooksFromTutorial(double stepTime)
{
    // Replaces a walk that is still going, with the caller's step time and without locking the
    // input.
    homeWalk_.Stop();
    homeWalk_ = StartRoutine(HomeWalk(MyMenuLevel, stepTime, false));
}

Routine MenuScreenController::HomeWalk(int fromLevel, double stepTime, bool lock)
{
    // The whole walk is one routine with the screen's input blocked, so nothing chosen in a gap
    // between two steps is undone by the next one.
    if (lock) {
        ToggleBackButtonPanelInteractable(false);
        SetBlocked(true);
    }
    co_await NextFrame{};
    // One step up per level, with a wait between steps but none after the last. From the lessons
    // (2): n = 1 goes to the chapters and waits, n = 0 goes to the books. From the chapters there
    // is one step, from the books none.
    for (int n = fromLevel - 1; n >= 0; --n) {
        TraverseHierarchy(QStringLiteral("up"), -1);
        if (n > 0)
            co_await WaitSeconds{stepTime};
    }
    // Undoes exactly what the start of the routine locked; without lock the input state is left to
    // the caller.
    if (lock) {
        ToggleBackButtonPanelInteractable(true);
        SetBlocked(false);
    }
}

void MenuScreenController::ToggleBackButtonPanelInteractable(bool interactable)
{
    for (InteractionGroup* g : {cgButtonsMainMenu_, cgButtonsChapterLesson_, cgButtonsChapterUserLesson_, cgButtonsLessonInfo_})
        g->SetInteractable(interactable);
}

void MenuScreenController::SetBlocked(bool blocked)
{
    // Three things change together: the flag is checked by HandleKey, BackButton and HomeButton,
    // the blocker element is shown over the screen, and the input group stops taking part. Setting
    // just one would leave keys or taps working during a walk. Calls do not count up: one false
    // ends the block, however often true was set.
    blocked_ = blocked;
    inputBlocker_->SetActive(blocked);
    screenInput_->SetInteractable(!blocked);
}

// --- The walk back after a round ----------------------------------------------------------------

void MenuScreenController::TraverseToPreviousLesson()
{
    // A walk still under way is dropped, so two of them cannot move the levels in turn.
    returnWalk_.Stop();
    returnWalk_ = StartRoutine(TraverseToPreviousLessonDo());
}

// Walks from the books to the lesson just played and starts the flight of its crown. The input is
// blocked from the first line to the end, so each early return calls ReleaseAfterWalk; only the
// return after the start of a flight leaves that to the flight's end.
Routine MenuScreenController::TraverseToPreviousLessonDo()
{
    DataController* dc = Dc();
    SetBlocked(true);
    co_await WaitSeconds{returnWalkStartWait};
    // Copied after the first wait, so the whole walk uses one set of positions, even if the data
    // controller's values change during the later waits.
    const int book = dc->previousRoundBookIndex;
    const int chapter = dc->previousRoundChapterIndex;
    const int lesson = dc->previousRoundLessonIndex;
    // Positions that no longer exist (the content changed): no walk.
    if (book < 0 || book >= dc->allBooks.size() || chapter < 0 || chapter >= dc->allBooks[book].chapters.size()
        || !ChapterSelectable(dc->allBooks[book].chapters[chapter])) {
        Log::Debug(QStringLiteral("previous lesson no longer in the curriculum; no walk"));
        ReleaseAfterWalk();
        co_return;
    }
    // The walk uses the same call as a tap, so lists, outlines, title and focus are built as if
    // the learner had chosen the book. It counts on starting at the book level: on another level
    // the index would be taken for a chapter or lesson.
    TraverseHierarchy(QStringLiteral("down"), book);
    if (auto* b = qobject_cast<Menu_Button*>(bookButtons_->At(book)))
        b->SetHighlight(true);
    // The pause lets each level be seen before the next one opens.
    co_await WaitSeconds{returnWalkStepWait};
    TraverseHierarchy(QStringLiteral("down"), chapter);
    if (auto* b = qobject_cast<Menu_Button*>(chapterButtons_->At(chapter)))
        b->SetHighlight(true);
    co_await WaitSeconds{returnWalkStepWait};
    // Held through a QPointer because waits follow: it becomes null if the button is deleted
    // meanwhile. The level is checked as well, since a refused step leaves the menu above the
    // lessons.
    QPointer<Menu_Button> lessonButton = qobject_cast<Menu_Button*>(lessonButtons_->At(lesson));
    if (!lessonButton || MyMenuLevel != 2) {
        Log::Debug(QStringLiteral("previous lesson no longer in its chapter; no crown flight"));
        ReleaseAfterWalk();
        co_return;
    }
    lessonButton->SetHighlight(true);
    lessonButton->SetOutline(true);
    // Set directly and not through TraverseHierarchy, which on this level would start the lesson
    // again.
    currentLessonIndex = lesson;
    focusIndex_ = lesson;
    ApplyFocus();
    // Results 0, 1 and 2 are bronze, silver and gold. Any other value means no crown was won; then
    // the input is released at once at the end of the routine.
    if (dc->previousRoundResult >= 0 && dc->previousRoundResult <= 2) {
        // Until the crown has landed the button shows the crowns from before the round (the
        // round added one crown of its grade).
        const QList<Lesson>* shown = ShownLessons();
        StatisticsLessonCrowns now = shown && lesson < shown->size() ? (*shown)[lesson].crowns : StatisticsLessonCrowns{};
        StatisticsLessonCrowns before = now;
        // Takes the new crown back out of a copy. With 1 bronze and 1 silver after a silver round,
        // silver drops to 0 and the button shows bronze until the landing, then silver. With 2
        // silver one remains, so the picture does not change. A count of 0 stays 0.
        int32_t* won = dc->previousRoundResult == 0 ? &before.bronze : dc->previousRoundResult == 1 ? &before.silver : &before.gold;
        *won = std::max(0, *won - 1);
        lessonButton->ShowCrownImage(Menu_Button::BestCrown(before));
        // The callback may run after the list was rebuilt, so it holds a guarded pointer and its
        // own copy of the counts, not references into this routine.
        crownFly_->onLanded = [lessonButton, now] {
            if (lessonButton)
                lessonButton->ShowCrownImage(Menu_Button::BestCrown(now));
        };
        crownFly_->SetActive(true);
        co_await WaitSeconds{crownFlightWait};
        // The button may have gone in the meantime (a rebuilt list): then there is no target.
        if (!lessonButton || lessonButton->IsDestroyed() || lessonButtons_->IndexOf(lessonButton) < 0) {
            crownFly_->onLanded = {};
            crownFly_->SetActive(false);
            ReleaseAfterWalk();
            co_return;
        }
        // The number tells this flight's fallback apart from those of earlier flights.
        const std::uint64_t flight = ++flightSerial_;
        crownFly_->CrownFly(lessonButton->FlyTarget(), dc->previousRoundResult);
        // Started together with the flight, so the input is released even if the animation's end
        // is not reported.
        StartRoutine(CrownFallback(flight));
        co_return;
    }
    ReleaseAfterWalk();
}

Routine MenuScreenController::CrownFallback(std::uint64_t flight)
{
    // Waits 2.2 s, a full second longer than the flight. The fallback then acts only if its flight
    // is still the latest and has not finished: one started for flight 1 does nothing when
    // flightSerial_ has become 2. FlyFinished leads to ReleaseAfterWalk through onFinished.
    co_await WaitSeconds{CrownFlyToLesson::fallbackTimeout};
    if (flight == flightSerial_ && !crownFly_->Finished()) {
        Log::Debug(QStringLiteral("crown flight did not end; finishing it"));
        crownFly_->FlyFinished();
    }
}

// The common end of the walk, with or without a flight. The signal goes out while the input is
// still blocked, and the block is lifted after it, so directly connected receivers do their work
// before the learner can tap.
void MenuScreenController::ReleaseAfterWalk()
{
    // The tutorial (a later part) takes over here when it is active.
    emit tutorialStepAfterCrownFlight();
    SetBlocked(false);
}

void MenuScreenController::TraverseToOwnLessons()
{
    // Searches by number and id, as the positions depend on the loaded content. The search stops
    // at the first own book; if that has no own chapter, nothing happens.
    DataController* dc = Dc();
    if (!dc)
        return;
    for (int b = 0; b < dc->allBooks.size(); ++b) {
        if (dc->allBooks[b].number != DataController::userLessonBookNumber)
            continue;
        Log::Debug(QStringLiteral("found own books at index: ") + QString::number(b));
        const auto& chapters = dc->allBooks[b].chapters;
        for (int c = 0; c < chapters.size(); ++c) {
            if (chapters[c].id == DataController::userLessonChapterId) {
                Log::Debug(QStringLiteral("found own chapters at index: ") + QString::number(c));
                StartRoutine(TraverseToOwnLessonsDo(b, c));
                return;
            }
        }
        return;
    }
}

// Relies on the menu standing at the book level, because each "down" is read according to the
// current level. Unlike the walk after a round it does not block the input.
Routine MenuScreenController::TraverseToOwnLessonsDo(int book, int chapter)
{
    co_await WaitSeconds{0.25};
    TraverseHierarchy(QStringLiteral("down"), book);
    co_await WaitSeconds{0.1};
    TraverseHierarchy(QStringLiteral("down"), chapter);
    co_await WaitSeconds{0.3};
}

// --- Rounds -------------------------------------------------------------------------------------

void MenuScreenController::StartGame()
{
    DataController* dc = Dc();
    ScreenManager* screens = collaborators_.screens ? collaborators_.screens : ScreenManager::Instance();
    // Ignores a start while one is pending, while the screen manager is loading or after this menu
    // was destroyed. A quick double press therefore sets up one round.
    if (!dc || loadPending_ || IsDestroyed() || (screens && screens->Loading()))
        return;
    const QList<Lesson>* shown = ShownLessons();
    if (!shown || currentLessonIndex < 0 || currentLessonIndex >= shown->size())
        return;
    // A lesson is playable with more words than maxUnplayableWordCount. One with fewer still goes
    // on to SetupNewGame, but without leaving the menu and without the pending flag, so the menu
    // keeps working.
    const bool playable = (*shown)[currentLessonIndex].lessonWords.size() > DataController::maxUnplayableWordCount;
    // A lesson that can be played loads "Game": every later start until then is ignored.
    loadPending_ = playable;
    if (playable)
        Leave();
    dc->SetupNewGame(currentBookIndex, currentChapterIndex, currentLessonIndex);
}

void MenuScreenController::StartGameTutorial()
{
    DataController* dc = Dc();
    if (!dc || dc->allBooks.isEmpty() || dc->allBooks[0].chapters.isEmpty())
        return;
    // The positions are set without walking through the levels. The chapter data must be prepared
    // before StartGame, which looks the lesson up in ShownLessons() and would otherwise find the
    // lessons of whichever chapter was prepared last.
    currentBookIndex = currentChapterIndex = currentLessonIndex = 0;
    dc->SetupCurrentChapterData(dc->allBooks[0].chapters[0].id, false);
    StartGame();
}

void MenuScreenController::LoadGameScene()
{
    ScreenManager* screens = collaborators_.screens ? collaborators_.screens : ScreenManager::Instance();
    // Shares the flag with StartGame, so the menu is left once and one load is requested,
    // whichever of the two comes first.
    if (screens && !loadPending_) {
        loadPending_ = true;
        Leave();
        screens->LoadScreen(DataController::gameScreenName);
    }
}

void MenuScreenController::SetTutorialBackground(bool visibility) { tutorialBackground_->SetActive(visibility); }

// --- Lesson information -------------------------------------------------------------------------

void MenuScreenController::SetInfoState(InfoState state)
{
    // Setting the same state again sends no signal, so the view hears only of real changes.
    if (infoState_ == state)
        return;
    infoState_ = state;
    emit overlayChanged();
}

void MenuScreenController::CloseLessonWordsDialogue()
{
    // The toggle is certain to close here, and closing does not read its argument; -1 would be
    // refused if it tried to open.
    if (LessonInfoShown())
        ToggleLessonWordsDialogue(-1);
}

// Opens the information for a lesson of the current list, or closes it when it is shown, whatever
// index is given. The state changes at once while the panel fades in a routine, so a call in the
// middle of a fade already acts on the new state.
void MenuScreenController::ToggleLessonWordsDialogue(int lessonIndex)
{
    if (LessonInfoShown()) {
        if (searchDialogues_ && searchDialogues_->WordSearchOpen() && searchDialogues_->Search()->WordSearchMode() == 1)
            searchDialogues_->ToggleWordSearchDialogue(0); // adding words to this lesson ends with it
        if (wordInfoOpen_)
            CloseWordInfoDialogue();
        ShowState(kToLesson);
        cgButtonsLessonInfo_->SetActive(false);
        // Withdraws an "Open" that may still be waiting, so that it cannot bring the popup back
        // after the close.
        lessonInfo_->PopupAnimator()->ResetTrigger(QStringLiteral("Open"));
        lessonInfo_->PopupAnimator()->SetTrigger(QStringLiteral("Close"));
        Play(a_ButtonBackward);
        // A running opening is stopped before the closing starts; its second half would otherwise
        // make the panel usable again and set the state to Open.
        infoAnimation_.Stop();
        SetInfoState(InfoState::Closing);
        infoAnimation_ = StartRoutine(AnimateLessonWordsDialogue(lessonInfoDuration, false));
        lessonInfo_->Panel()->SetInteractable(false);
        // The focus returns to the lesson's button. max covers an index of -1, which would mark
        // nothing.
        focusIndex_ = std::max(0, currentLessonIndex);
        ApplyFocus();
        return;
    }
    const QList<Lesson>* shown = ShownLessons();
    if (MyMenuLevel != 2 || !shown || lessonIndex < 0 || lessonIndex >= shown->size())
        return;
    // Opening (also while a close is still running: that close ends here and does not empty the
    // new list).
    infoAnimation_.Stop();
    Play(a_ButtonForward);
    // For the lesson already chosen the outline is in place, so only a change moves it.
    if (lessonIndex != currentLessonIndex) {
        currentLessonIndex = lessonIndex;
        ClearLessonButtonOutlines();
        SetButtonOutline(qobject_cast<Menu_Button*>(lessonButtons_->At(lessonIndex)), true);
    }
    // Remembers the lesson by id rather than by position; -1 stands for a lesson that is not the
    // learner's own.
    currentOwnLessonId_ = isUserLesson ? (*shown)[lessonIndex].id : -1;
    focusIndex_ = lessonIndex;
    ApplyFocus();
    ShowState(kToLessonInfo);
    cgButtonsLessonInfo_->SetActive(true);
    // Emptied here because the close stopped above did not reach its own ClearWordList; the old
    // rows would stay over the new ones.
    lessonInfo_->ClearWordList();
    BuildLessonWordsDialogue();
    ScrollRectHelper::ScrollToTop(lessonInfo_->ScrollRect(), this);
    // Opening comes first and Open only after the fade. In between, HandleKey accepts the keys
    // that close and swallows the others.
    SetInfoState(InfoState::Opening);
    infoAnimation_ = StartRoutine(AnimateLessonWordsDialogue(lessonInfoDuration, true));
}

// Fills the information for currentLessonIndex: words, statistics, names and crowns. It adds rows
// without removing old ones, so both callers clear the list first.
void MenuScreenController::BuildLessonWordsDialogue()
{
    DataController* dc = Dc();
    const Book* book = CurrentBook();
    const Chapter* chapter = CurrentChapter();
    const QList<Lesson>* shown = ShownLessons();
    if (!dc || !book || !chapter || !shown || currentLessonIndex < 0 || currentLessonIndex >= shown->size())
        return;
    const Lesson& lesson = (*shown)[currentLessonIndex];
    QList<int32_t> ids;
    // An own lesson carries its word ids itself; for other lessons the data controller gives them
    // for the prepared chapter.
    if (chapter->id == DataController::userLessonChapterId) {
        for (const LessonWords& w : lesson.lessonWords)
            ids.append(w.id);
    } else {
        ids = dc->GetCurrentChapterLessonWords(currentLessonIndex);
    }
    PlayerPrefsService* prefs = collaborators_.prefs ? collaborators_.prefs : PlayerPrefsService::Instance();
    const bool statsOn = prefs && prefs->GetWordStats();
    QList<Word> words;
    QList<StatisticsWord> stats;
    // An empty lesson skips both queries and builds an empty list. The statistics are read only
    // when the learner has switched them on.
    if (!ids.isEmpty()) {
        words = dc->GetWordFromIndex(ids);
        StatisticsManager* sm = collaborators_.statistics ? collaborators_.statistics : StatisticsManager::Instance();
        if (statsOn && sm)
            stats = sm->StatsWordQueryByWordId(ids);
    }
    lessonInfo_->SetRandomizeButtonVisibility(lesson.id == DataController::randomLessonId);
    const bool own = chapter->id == DataController::userLessonChapterId;
    lessonInfo_->SetAsUserLesson(own);
    if (own)
        lessonInfo_->SetUserLessonHelpText(int(words.size()));
    lessonInfo_->InstantiateWords(words, stats, statsOn);
    // Each row's place among the stored words (words the dictionary lacks have no row).
    ownRowPositions_.clear();
    if (own) {
        // Walks both lists once, which relies on the words coming in the order of the ids. With
        // ids 4, 9, 12 and no entry for 9, the rows 4 and 12 get the places 0 and 2. Stepping past
        // each match gives a word stored twice two different places. A word that is not found gets
        // -1.
        int next = 0;
        for (const Word& w : words) {
            while (next < ids.size() && ids[next] != w.index)
                ++next;
            ownRowPositions_.append(next < ids.size() ? next : -1);
            ++next;
        }
    }
    lessonInfo_->SetupLessonInfoText(book->name, 0, chapter->name, lesson.name);
    lessonInfo_->SetupCrowns(lesson.crowns);
}

// The part before the wait locks everything, the part after it unlocks what should be usable.
// Stopping the routine during the wait skips the second part altogether, so whoever stops it must
// start the opposite animation, as the toggle does.
Routine MenuScreenController::AnimateLessonWordsDialogue(double duration, bool toVisible)
{
    if (toVisible) {
        lessonInfo_->Panel()->SetActive(true);
        lessonInfo_->PopupAnimator()->ResetTrigger(QStringLiteral("Close"));
        lessonInfo_->PopupAnimator()->SetTrigger(QStringLiteral("Open"));
    }
    // Locked for the fade in both directions. After opening it stays locked, so the lessons behind
    // take no input; the end of closing unlocks it.
    gameModeCanvasGroup_->SetInteractable(false);
    lessonInfo_->Panel()->SetInteractable(false);
    lessonInfo_->SetListInteractive(false);
    co_await WaitSeconds{duration};
    if (toVisible) {
        lessonInfo_->Panel()->SetInteractable(true);
        lessonInfo_->SetListInteractive(true);
        SetInfoState(InfoState::Open);
    } else {
        lessonInfo_->ScrollRect()->ScrollToTop();
        lessonInfo_->Panel()->SetActive(false);
        LayoutElement::RefreshAll();
        gameModeCanvasGroup_->SetInteractable(true);
        SetInfoState(InfoState::Closed);
        // The rows go only after the fade, so the list does not empty before the learner's eyes.
        lessonInfo_->ClearWordList();
    }
}

void MenuScreenController::ReBuildLessonWordsDialogueRandom()
{
    const QList<Lesson>* shown = ShownLessons();
    DataController* dc = Dc();
    // Only the random lesson can be drawn again, and only while its information is shown; the key
    // for it reaches this place in other lessons too.
    if (!dc || !shown || currentLessonIndex < 0 || currentLessonIndex >= shown->size()
        || (*shown)[currentLessonIndex].id != DataController::randomLessonId || !LessonInfoShown())
        return;
    if (wordInfoOpen_)
        CloseWordInfoDialogue();
    // The new words have to be drawn before the rows are rebuilt, since BuildLessonWordsDialogue
    // reads them from the lesson. An open word card was closed above, as its word may no longer be
    // in the list.
    dc->SetupLessonRandom(currentBookIndex, currentChapterIndex, currentLessonIndex);
    lessonInfo_->ClearWordList();
    BuildLessonWordsDialogue();
    ScrollRectHelper::ScrollToTop(lessonInfo_->ScrollRect(), this);
    Play(a_ButtonForward);
}

void MenuScreenController::ToggleWordInfoDialogue(const Word& word)
{
    // When the search dialogues are set, their handler takes over and the menu's own card is not
    // used. Without a handler, tapping the same word again closes the card, and another word
    // replaces its content.
    if (wordInfoHandler_) {
        wordInfoHandler_(word);
        return;
    }
    if (wordInfoOpen_ && wordInfoWordId_ == word.index) {
        CloseWordInfoDialogue();
        return;
    }
    OpenWordCard(word);
}

void MenuScreenController::OpenWordCard(const Word& word)
{
    PlayerPrefsService* prefs = collaborators_.prefs ? collaborators_.prefs : PlayerPrefsService::Instance();
    const bool statsOn = prefs && prefs->GetWordStats();
    wordCard_->ResetForRound(statsOn);
    wordCard_->Fill(word);
    // The counts come from the selected row and not from the word, so the row has to be selected
    // before the card opens. Without a selected item the card shows no counts.
    if (statsOn) {
        if (const LessonWordItem* item = lessonInfo_->ItemAt(lessonInfo_->SelectedIndex()))
            wordCard_->ShowStatistics(item->right, item->wrong);
    }
    wordCard_->DisplayDataPanels(true);
    wordCard_->SetScrollArea(true);
    wordInfoWordId_ = word.index;
    // Only the first opening dims the screen, fades in and plays the sound. Changing the word on
    // an open card just swaps the content.
    if (!wordInfoOpen_) {
        if (collaborators_.fader)
            collaborators_.fader->EnableFader(dialogueSortOrder, 0.3, wordInfoDuration);
        Utility::FadeCanvasGroup(this, wordInfoPanel_, wordInfoDuration, true);
        Play(a_ButtonForward);
    }
    wordInfoOpen_ = true;
    emit overlayChanged();
}

void MenuScreenController::CloseWordInfoDialogue()
{
    // Lets callers close without checking first; the sound and the dimmer are not triggered for a
    // card that is not open.
    if (!wordInfoOpen_)
        return;
    wordInfoOpen_ = false;
    wordInfoWordId_ = -1;
    if (collaborators_.fader)
        collaborators_.fader->DisableFader(wordInfoDuration);
    Utility::FadeCanvasGroup(this, wordInfoPanel_, wordInfoDuration, false);
    Play(a_ButtonBackward);
    emit overlayChanged();
}

void MenuScreenController::SetSearchDialogues(WordSearchDialogues* dialogues)
{
    // The old connection is cut before the new object is stored, or one press on the search button
    // would reach both the old and the new dialogues.
    if (searchDialogues_)
        disconnect(this, &MenuScreenController::searchRequested, searchDialogues_, nullptr);
    searchDialogues_ = dialogues;
    if (dialogues) {
        connect(this, &MenuScreenController::searchRequested, dialogues, &WordSearchDialogues::OpenSearch);
        // Looks at searchDialogues_ when a word is tapped, not when the handler is set, so it
        // follows a later change of the member.
        SetWordInfoHandler([this](const Word& word) {
            if (searchDialogues_)
                searchDialogues_->OpenWordCard(word, 0);
        });
    } else {
        // An empty handler brings back the menu's own word card in ToggleWordInfoDialogue.
        SetWordInfoHandler({});
    }
    emit searchDialoguesChanged();
}

// --- Profile, heart -----------------------------------------------------------------------------

void MenuScreenController::ToggleProfile()
{
    profileOpen_ = !profileOpen_;
    if (profileOpen_) {
        // The crown totals reconciled with the statistics, so a round just played counts.
        AchievementManager* am = collaborators_.achievements ? collaborators_.achievements : AchievementManager::Instance();
        // Has to come before Refresh(), which copies the crown totals from the achievement
        // manager; the other way round the panel would show the totals from before the update.
        if (am)
            am->UpdateCrownStats();
        profile_->Refresh();
        profile_->Progress()->Refresh();
        if (collaborators_.fader)
            collaborators_.fader->EnableFader(dialogueSortOrder, 0.3, 0.25);
        Utility::FadeCanvasGroup(this, profile_->Panel(), 0.25, true);
        Play(a_ButtonBackward); // the side panels open with the backward click
    } else {
        // The enlarged badge belongs to the profile and closes with it.
        if (profile_->IsAchievementOpen())
            profile_->CloseAchievementPopup();
        // The dimmer is shared with other panels, so it stays when CloseTopmostPanelNeedsDimmer()
        // says that one of them still needs it.
        if (collaborators_.fader && !CloseTopmostPanelNeedsDimmer())
            collaborators_.fader->DisableFader(0.25);
        Utility::FadeCanvasGroup(this, profile_->Panel(), 0.25, false);
        Play(a_ButtonForward);
    }
    emit overlayChanged();
}

void MenuScreenController::SetTopBarLevelButtonInteraction(bool newInteract) { topBarLevelButton_->SetInteractable(newInteract); }


// --- Keys and focus -----------------------------------------------------------------------------

void MenuScreenController::ReportAreaWidth(double width)
{
    // Called with each width the view reports. Only a change in the number of columns is passed
    // on, so resizing within the same count causes no new layout.
    const int c = ColumnsFor(width);
    if (c == columns_)
        return;
    columns_ = c;
    emit columnsChanged();
}

QList<Menu_Button*> MenuScreenController::FocusList() const
{
    switch (MyMenuLevel) {
    case 0: return BookButtons();
    case 1: return ChapterButtons();
    default: return LessonButtons();
    }
}

// Picks the entry to focus on entering a level: the one of the previous round if the levels above
// match it, otherwise the first. After a round in book 2, chapter 3, opening book 2 puts the focus
// on chapter 3, while another book starts at 0. The level given must be MyMenuLevel, because the
// count comes from FocusList().
int MenuScreenController::StartFocusFor(int level) const
{
    DataController* dc = Dc();
    if (!dc)
        return 0;
    int target = -1;
    if (level == 0)
        target = dc->previousRoundBookIndex;
    else if (level == 1 && currentBookIndex == dc->previousRoundBookIndex)
        target = dc->previousRoundChapterIndex;
    else if (level == 2 && currentBookIndex == dc->previousRoundBookIndex
             && currentChapterIndex == dc->previousRoundChapterIndex)
        target = dc->previousRoundLessonIndex;
    const int count = int(FocusList().size());
    // Lessons are checked against the lesson data and not against the buttons, so the result does
    // not depend on how far the button list has been built.
    if (level == 2) {
        const QList<Lesson>* shown = ShownLessons();
        const int n = shown ? int(shown->size()) : 0;
        return target >= 0 && target < n ? target : 0;
    }
    return target >= 0 && target < count ? target : 0;
}

void MenuScreenController::ApplyFocus()
{
    const QList<Menu_Button*> current = FocusList();
    // The mark is removed in all three lists, not just the visible one, so a level left earlier
    // does not show an old focus when it returns.
    for (ElementList* list : {bookButtons_, chapterButtons_, lessonButtons_})
        for (Menu_Button* b : list->All<Menu_Button>())
            b->SetFocused(false);
    if (barFocus_ < 0 && focusIndex_ >= 0 && focusIndex_ < current.size())
        current[focusIndex_]->SetFocused(true);
    emit focusChanged();
}

void MenuScreenController::SetFocusIndex(int index)
{
    // An index too high or too low moves to the nearest end: 12 among 5 buttons becomes 4. In an
    // empty list the focus stays as it is. Choosing a button also takes the focus away from the
    // bar controls.
    const int count = int(FocusList().size());
    if (count == 0)
        return;
    focusIndex_ = std::clamp(index, 0, count - 1);
    barFocus_ = -1;
    ApplyFocus();
}

Menu_Button* MenuScreenController::FocusedButton() const
{
    const QList<Menu_Button*> list = FocusList();
    return focusIndex_ >= 0 && focusIndex_ < list.size() ? list[focusIndex_] : nullptr;
}

bool MenuScreenController::ActivateFocused(bool play)
{
    Menu_Button* b = FocusedButton();
    if (!b)
        return false;
    // Play goes to the lesson's own play control; for books and chapters it falls back to the main
    // tap, which opens them. The result is whatever Click() reports.
    if (play && b->IsLessonButton())
        return b->PlayButton()->Click();
    return b->ButtonMain()->Click();
}

// Returns true when the key was used and should go no further. The layers are asked from the
// topmost down, and an open layer answers before the menu below sees the key, so Escape closes one
// thing at a time. A new dialogue has to be placed according to where it lies on the screen.
bool MenuScreenController::HandleKey(int key, int modifiers)
{
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    // While the menu walks by itself every key is swallowed.
    if (blocked_ || loadPending_)
        return true;
    // Stands before the dialogues, so Ctrl+F is taken on any layer, but it acts only when the
    // search button could be clicked just now.
    if (ctrl && key == Qt::Key_F) {
        if (searchButton_->CanClick())
            searchButton_->Click();
        return true;
    }
    const bool back = key == Qt::Key_Escape || key == Qt::Key_Backspace;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The prompts are over everything.
    if (CanvasGroupFader::TargetVisible(ratePanel_) || CanvasGroupFader::TargetVisible(rateThanks_)
        || CanvasGroupFader::TargetVisible(ownLessonPanel_)) {
        if (key == Qt::Key_Escape)
            CloseTopmostPanel();
        // Every other key is swallowed too, so nothing behind the prompt reacts while it waits for
        // an answer.
        return true;
    }
    // The dictionary's dialogues are over everything else of the menu: Escape closes them first.
    if (searchDialogues_ && (searchDialogues_->WordSearchOpen() || searchDialogues_->WordInfoOpen())) {
        if (key == Qt::Key_Escape)
            searchDialogues_->CloseTopmost();
        // Other keys are reported as unused, which leaves them to whatever has the focus, such as
        // a text field.
        return key == Qt::Key_Escape;
    }
    // The own-lesson dialogues and the side panels: Escape closes the topmost.
    if (createOpen_ || deleteOpen_ || shareOpen_ || infoPopupOpen_ || infoOpen_ || settingsOpen_ || developerOpen_) {
        if (key == Qt::Key_Escape)
            CloseTopmostPanel();
        return key == Qt::Key_Escape;
    }
    if (profile_->IsAchievementOpen()) {
        if (back || enter) {
            profile_->CloseAchievementPopup();
            emit overlayChanged();
        }
        return back || enter;
    }
    // Closing is always possible, also while a dialogue still fades in.
    if (wordInfoOpen_) {
        if (back || enter || key == Qt::Key_Space) {
            CloseWordInfoDialogue();
            return true;
        }
        return false;
    }
    if (profileOpen_) {
        if (back) {
            ToggleProfile();
            return true;
        }
        return false;
    }
    if (LessonInfoShown()) {
        if (back) {
            ToggleLessonWordsDialogue(currentLessonIndex);
            return true;
        }
        if (!LessonInfoOpen())
            return true;   // opening: wait for it
        if (enter) {
            lessonInfo_->StartButton()->Click();
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            lessonInfo_->MoveSelection(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
        if (key == Qt::Key_Space) {
            // Without a selection, Space takes the first row, so the keyboard works before an
            // arrow key was pressed.
            lessonInfo_->RowClicked(lessonInfo_->SelectedIndex() < 0 ? 0 : lessonInfo_->SelectedIndex());
            return true;
        }
        if (key == Qt::Key_N) {
            lessonInfo_->RandomButton()->Click();
            return true;
        }
        // An own lesson: A adds words (the search in add mode), Delete removes the selected
        // word, S shares the lesson.
        if (key == Qt::Key_A || key == Qt::Key_Plus) {
            lessonInfo_->AddButton()->Click();
            return true;
        }
        // Needs a selected row: the index is passed on as the row to delete, and -1 would name
        // none.
        if (key == Qt::Key_Delete && lessonInfo_->IsUserLesson() && lessonInfo_->SelectedIndex() >= 0) {
            UserLessonDeleteWord(lessonInfo_->SelectedIndex());
            return true;
        }
        if (key == Qt::Key_S) {
            lessonInfo_->ShareButton()->Click();
            return true;
        }
        if (key == Qt::Key_Home) {
            homeButton_->Click();
            return true;
        }
        return false;
    }
    if (back) {
        // At the book level there is nothing to go back to; the key still counts as used.
        if (MyMenuLevel > 0)
            backButton_->Click();
        return true;
    }
    if (key == Qt::Key_Home) {
        if (MyMenuLevel > 0)
            homeButton_->Click();
        return true;
    }
    if (key == Qt::Key_L) {
        topBarLevelButton_->Click();
        return true;
    }
    const int count = int(FocusList().size());
    // The own-lessons chapter's controls and the top bar follow the grid in the Tab order.
    bool handled = false;
    // The extra controls are asked before the grid. When they take charge of the key, their own
    // verdict in handled is the answer.
    if (HandleExtraKey(key, shift, handled))
        return handled;
    // The click happens first, then "|| true" makes the key count as used, even when there is no
    // button or it refuses the click.
    if (enter || key == Qt::Key_Space)
        return ActivateFocused(false) || true;
    if (key == Qt::Key_P)
        return ActivateFocused(true) || true;
    // The step is counted in buttons: 1 sideways, a row of columns_ up or down, four rows for the
    // page keys. With 3 columns Down moves by 3 and PageDown by 12. Tab with Shift goes back,
    // whether it arrives as Tab or as Backtab.
    int step = 0;
    if (key == Qt::Key_Right || (key == Qt::Key_Tab && !shift))
        step = 1;
    else if (key == Qt::Key_Left || key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift))
        step = -1;
    else if (key == Qt::Key_Down)
        step = columns_;
    else if (key == Qt::Key_Up)
        step = -columns_;
    else if (key == Qt::Key_PageDown)
        step = columns_ * 4;
    else if (key == Qt::Key_PageUp)
        step = -columns_ * 4;
    // An empty grid must stop here, since the next line divides by count.
    if (step == 0 || count == 0)
        return false;
    // Arrows and Tab wrap around the grid.
    focusIndex_ = ((focusIndex_ + step) % count + count) % count;
    ApplyFocus();
    return true;
}

} // namespace gv
