#pragma once
// MenuScreenController: the controller of the menu screen "MenuScreen". It shows the curriculum of
// the curriculum holder (DataController) as three levels of buttons: the books, the chapters of the
// chosen book, the lessons of the chosen chapter. The book area moves between the levels with the
// state animation `bookAnimator` (states "Books", "Chapters", "Lessons", "LessonInfo", reached by
// the triggers "ToBook", "ToChapter", "ToLesson", "ToLessonInfo"; each state's curve "enter" runs
// from 0 to 1 over 0.25 s and the view slides and fades the level in with it). A lesson button
// opens the lesson information (lessoninfo.h); its play control, or "Starten" in the information,
// sets the round up through DataController::SetupNewGame, which loads "Game".
//
//   // The screen's build step (src/app/composition.cpp):
//   MenuCollaborators c;  c.dataController = DataController::Instance(); ...
//   s.Expose("MenuScreenController", new MenuScreenController(s.Root(), c));
//
//   // QML: MenuScreen { menu: Screens.controllers["MenuScreenController"] }
//   //   levels: menu.bookButtons / chapterButtons / lessonButtons (ElementList of Menu_Button)
//   //   keys:   Keys.onPressed: (event) => event.accepted = menu.HandleKey(event.key, event.modifiers)
//   //   width:  menu.ReportAreaWidth(width)  -> menu.columns (grid columns, also for arrow keys)
//
// Coming back from a round (DataController::traverseToPreviousLesson with the previous round's
// positions), the menu walks by itself to the lesson just played: the input blocker is up from the
// walk's first step; book after 0.25 s, chapter 0.1 s later, the lesson outlined and bold 0.1 s
// later; with a crown won, the crown flies onto the lesson's button (CrownFlyToLesson) and the
// blocker goes when it has landed, at the latest after CrownFlyToLesson::fallbackTimeout.
// Positions that no longer exist in the curriculum are skipped (no walk, no highlight).
//
// Keyboard (HandleKey; the same buttons as the mouse, so a key acts only where a click could):
// arrows move between the entries of the level (the grid wraps), Tab / Shift+Tab too; Enter or
// Space opens the entry (a lesson: its information); P plays the focused lesson at once; L opens
// the profile (the learner's level); Escape or
// Backspace closes the topmost overlay (word card, profile, lesson information), else goes one
// level up; Home returns to the books; in the lesson information Enter starts the round, Up/Down
// select a word and Space opens its card; Ctrl+F asks for the word search (searchRequested).
// When a level opens the focus rests on the entry of the last round, else on the first.
//
// Seams for later parts: searchRequested() (the word search), ownLessonCreateRequested() and
// ownLessonDeleteRequested(index) (the own-lesson dialogues), and SetWordInfoHandler (the word
// info card; until set, the word's card opens read-only here).
#include "lessoninfo.h"
#include "menubutton.h"
#include "menuprofile.h"
#include "platform/animator.h"
#include "progress/hearts.h"
#include "search/searchdialogues.h"
#include "platform/gameobject.h"
#include "platform/ui.h"
#include "platform/uilists.h"
#include "quiz/wordcard.h"
#include "records/curriculum.h"
#include "records/word.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace gv {

class DataController;
class PlayerPrefsService;
class StatisticsManager;
class StatisticsExperienceHelper;
class AchievementManager;
class AudioManager;
class UserLessonManager;
class FullscreenFaderHelper;
class VFX_Container;
class ScreenManager;


// Who the menu talks to, handed in by the screen's build step. A null entry falls back to the live
// single instance of that manager (the fader and effect container to none).
struct MenuCollaborators {
    DataController* dataController = nullptr;
    PlayerPrefsService* prefs = nullptr;
    StatisticsManager* statistics = nullptr;
    StatisticsExperienceHelper* experience = nullptr;
    AchievementManager* achievements = nullptr;
    AudioManager* audio = nullptr;
    UserLessonManager* userLessons = nullptr;
    FullscreenFaderHelper* fader = nullptr;
    VFX_Container* vfx = nullptr;
    ScreenManager* screens = nullptr;
};

class MenuScreenController : public GameObject, public SingleInstance<MenuScreenController> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("MenuScreenController is created by the menu screen")
    Q_PROPERTY(int myMenuLevel READ GetMyMenuLevel NOTIFY levelChanged)
    Q_PROPERTY(int currentBookIndex READ GetCurrentBookIndex NOTIFY levelChanged)
    Q_PROPERTY(int slideDirection READ SlideDirection NOTIFY levelChanged)
    Q_PROPERTY(int columns READ Columns NOTIFY columnsChanged)
    Q_PROPERTY(int focusIndex READ FocusIndex NOTIFY focusChanged)
    Q_PROPERTY(bool lessonInfoOpen READ LessonInfoOpen NOTIFY overlayChanged)
    Q_PROPERTY(bool lessonInfoShown READ LessonInfoShown NOTIFY overlayChanged)
    Q_PROPERTY(bool wordInfoOpen READ WordInfoOpen NOTIFY overlayChanged)
    Q_PROPERTY(bool profileOpen READ ProfileOpen NOTIFY overlayChanged)
    Q_PROPERTY(gv::GameObject* inputBlocker READ InputBlocker CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* gameModeCanvasGroup READ GameModeCanvasGroup CONSTANT)
    Q_PROPERTY(gv::Animator* bookAnimator READ BookAnimator CONSTANT)
    Q_PROPERTY(gv::ScrollViewElement* scrollRectBook READ ScrollRectBook CONSTANT)
    Q_PROPERTY(gv::ScrollViewElement* scrollRectChapter READ ScrollRectChapter CONSTANT)
    Q_PROPERTY(gv::ScrollViewElement* scrollRectLesson READ ScrollRectLesson CONSTANT)
    Q_PROPERTY(gv::TextElement* chapterPanelText READ ChapterPanelText CONSTANT)
    Q_PROPERTY(gv::TextElement* lessonPanelText READ LessonPanelText CONSTANT)
    Q_PROPERTY(gv::TextElement* levelTitleText READ LevelTitleText CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* bookLevel READ BookLevel CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* chapterLevel READ ChapterLevel CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* lessonLevel READ LessonLevel CONSTANT)
    Q_PROPERTY(gv::ElementList* bookButtons READ BookButtonList CONSTANT)
    Q_PROPERTY(gv::ElementList* chapterButtons READ ChapterButtonList CONSTANT)
    Q_PROPERTY(gv::ElementList* lessonButtons READ LessonButtonList CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* cgButtonsMainMenu READ CgButtonsMainMenu CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* cgButtonsChapterLesson READ CgButtonsChapterLesson CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* cgButtonsChapterUserLesson READ CgButtonsChapterUserLesson CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* cgButtonsLessonInfo READ CgButtonsLessonInfo CONSTANT)
    Q_PROPERTY(gv::ButtonElement* backButton READ BackButtonRef CONSTANT)
    Q_PROPERTY(gv::ButtonElement* homeButton READ HomeButtonRef CONSTANT)
    Q_PROPERTY(gv::ButtonElement* searchButton READ SearchButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* topBarLevelButton READ TopBarLevelButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* buttonChapterUserLessonAddButton READ UserLessonAddButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* lessonButtonUserCreate READ LessonButtonUserCreate CONSTANT)
    Q_PROPERTY(gv::TextElement* lessonButtonUserCreateMaxLessons READ LessonButtonUserCreateMaxLessons CONSTANT)
    Q_PROPERTY(gv::LessonInfoManager* lessonInfoManager READ LessonInfo CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* wordInfoPanel READ WordInfoPanel CONSTANT)
    Q_PROPERTY(gv::WordCard* wordCard READ WordCardRef CONSTANT)
    Q_PROPERTY(gv::ButtonElement* wordInfoCloseButton READ WordInfoCloseButton CONSTANT)
    Q_PROPERTY(gv::MenuProfilePanelHelper* profile READ Profile CONSTANT)
    Q_PROPERTY(gv::MenuTopBarLevel* topBarLevel READ TopBarLevel CONSTANT)
    Q_PROPERTY(gv::CrownFlyToLesson* crownFly READ CrownFly CONSTANT)
    Q_PROPERTY(gv::FullscreenFaderHelper* fader READ Fader CONSTANT)
    Q_PROPERTY(gv::VFX_Container* vfx READ Vfx CONSTANT)
    Q_PROPERTY(gv::MenuHearts* hearts READ Hearts CONSTANT)
    Q_PROPERTY(gv::WordSearchDialogues* searchDialogues READ SearchDialogues NOTIFY searchDialoguesChanged)

public:
    // Layout settings.
    static constexpr double levelStepTime = 0.25;      // one level of the home walk; the level blend
    static constexpr double returnWalkStartWait = 0.25;
    static constexpr double returnWalkStepWait = 0.1;
    static constexpr double crownFlightWait = 0.5;
    static constexpr double lessonInfoDuration = 0.25;
    static constexpr double wordInfoDuration = 0.25;
    static constexpr int dialogueSortOrder = 8;
    // Grid columns for the width of the button area: one per minColumnWidth, at most maxColumns.
    static constexpr double minColumnWidth = 300;
    static constexpr int maxColumns = 4;
    static int ColumnsFor(double width);

    QString a_ButtonForward = QStringLiteral("forward");
    QString a_ButtonBackward = QStringLiteral("backward");

    explicit MenuScreenController(QObject* parent = nullptr, MenuCollaborators collaborators = {});
    ~MenuScreenController() override;

    // --- Navigation ---
    Q_INVOKABLE void TraverseHierarchy(const QString& direction, int buttonIndex);
    // Closes the topmost overlay (word card, profile, lesson information), else one level up.
    Q_INVOKABLE void BackButton();
    // Closes the overlays, then walks up to the books one level per levelStepTime with the input
    // blocked for the whole walk.
    Q_INVOKABLE void HomeButton();
    void TraverseToBooksFromTutorial(double stepTime);
    void TraverseToPreviousLesson();
    void TraverseToOwnLessons();
    Q_INVOKABLE void ToggleLessonWordsDialogue(int lessonIndex);
    // Sets the round up (ignored while a screen load it asked for is pending).
    Q_INVOKABLE void StartGame();
    void StartGameTutorial();
    void LoadGameScene();
    int GetMyMenuLevel() const { return MyMenuLevel; }
    int GetCurrentBookIndex() const { return currentBookIndex; }
    void SetTutorialBackground(bool visibility);
    void ToggleBackButtonPanelInteractable(bool interactable);
    void SetButtonOutline(Menu_Button* button, bool outline);
    void ClearBookButtonOutlines();
    void ClearChapterButtonOutlines();
    void ClearLessonButtonOutlines();
    void BuildBookButtons();
    void BuildChapterButtons();
    Routine BuildLessonButtons();
    void ClearChapterButtons();
    void ClearLessonButtons();

    // --- Lesson information (lessoninfo.h) ---
    void BuildLessonWordsDialogue();
    Routine AnimateLessonWordsDialogue(double duration, bool toVisible);
    Q_INVOKABLE void ReBuildLessonWordsDialogueRandom();
    // The word card of a word of the list: the handler the word info part sets, else the card
    // read-only on this screen. Called again for the word shown, it closes the card.
    void ToggleWordInfoDialogue(const Word& word);
    Q_INVOKABLE void CloseWordInfoDialogue();
    void SetWordInfoHandler(std::function<void(const Word&)> handler) { wordInfoHandler_ = std::move(handler); }

    // --- Profile ---
    Q_INVOKABLE void ToggleProfile();
    void SetTopBarLevelButtonInteraction(bool newInteract);

    // --- The dictionary's dialogues (word search, word card); may stay null ---
    // Ctrl+F and the search button open the search; a word of the lesson information opens its
    // card there (SetWordInfoHandler); Escape closes the card, then the search.
    void SetSearchDialogues(WordSearchDialogues* dialogues);
    WordSearchDialogues* SearchDialogues() const { return searchDialogues_; }

    // --- The menu's heart (its count, the heart count and refill dialogues) ---
    MenuHearts* Hearts() const { return hearts_; }

    // --- Keys and window ---
    Q_INVOKABLE bool HandleKey(int key, int modifiers);
    Q_INVOKABLE void ReportAreaWidth(double width);
    Q_INVOKABLE void SetFocusIndex(int index);

    // --- State ---
    int MyMenuLevel = 0;
    int currentBookIndex = -1;
    int currentChapterIndex = -1;
    int currentLessonIndex = -1;
    bool isUserLesson = false;

    // The lesson list shown for the current chapter (own lessons: the chapter's own list).
    const QList<Lesson>* ShownLessons() const;
    QList<Menu_Button*> BookButtons() const { return bookButtons_->All<Menu_Button>(); }
    QList<Menu_Button*> ChapterButtons() const { return chapterButtons_->All<Menu_Button>(); }
    QList<Menu_Button*> LessonButtons() const { return lessonButtons_->All<Menu_Button>(); }
    Menu_Button* FocusedButton() const;
    bool ReturnWalkRunning() const { return returnWalk_.Running(); }
    bool LoadPending() const { return loadPending_; }

    int SlideDirection() const { return slideDirection_; }
    int Columns() const { return columns_; }
    int FocusIndex() const { return focusIndex_; }
    bool LessonInfoOpen() const { return infoState_ == InfoState::Open; }
    // Open or opening (the state a second toggle closes).
    bool LessonInfoShown() const { return infoState_ == InfoState::Open || infoState_ == InfoState::Opening; }
    bool WordInfoOpen() const { return wordInfoOpen_; }
    bool ProfileOpen() const { return profileOpen_; }
    GameObject* InputBlocker() const { return inputBlocker_; }
    InteractionGroup* GameModeCanvasGroup() const { return gameModeCanvasGroup_; }
    Animator* BookAnimator() const { return bookAnimator_; }
    ScrollViewElement* ScrollRectBook() const { return scrollRectBook_; }
    ScrollViewElement* ScrollRectChapter() const { return scrollRectChapter_; }
    ScrollViewElement* ScrollRectLesson() const { return scrollRectLesson_; }
    TextElement* ChapterPanelText() const { return chapterPanelText_; }
    TextElement* LessonPanelText() const { return lessonPanelText_; }
    TextElement* LevelTitleText() const { return levelTitleText_; }
    InteractionGroup* BookLevel() const { return bookLevel_; }
    InteractionGroup* ChapterLevel() const { return chapterLevel_; }
    InteractionGroup* LessonLevel() const { return lessonLevel_; }
    ElementList* BookButtonList() const { return bookButtons_; }
    ElementList* ChapterButtonList() const { return chapterButtons_; }
    ElementList* LessonButtonList() const { return lessonButtons_; }
    InteractionGroup* CgButtonsMainMenu() const { return cgButtonsMainMenu_; }
    InteractionGroup* CgButtonsChapterLesson() const { return cgButtonsChapterLesson_; }
    InteractionGroup* CgButtonsChapterUserLesson() const { return cgButtonsChapterUserLesson_; }
    InteractionGroup* CgButtonsLessonInfo() const { return cgButtonsLessonInfo_; }
    ButtonElement* BackButtonRef() const { return backButton_; }
    ButtonElement* HomeButtonRef() const { return homeButton_; }
    ButtonElement* SearchButton() const { return searchButton_; }
    ButtonElement* TopBarLevelButton() const { return topBarLevelButton_; }
    ButtonElement* UserLessonAddButton() const { return userLessonAddButton_; }
    ButtonElement* LessonButtonUserCreate() const { return lessonButtonUserCreate_; }
    TextElement* LessonButtonUserCreateMaxLessons() const { return lessonButtonUserCreateMaxLessons_; }
    LessonInfoManager* LessonInfo() const { return lessonInfo_; }
    InteractionGroup* WordInfoPanel() const { return wordInfoPanel_; }
    WordCard* WordCardRef() const { return wordCard_; }
    ButtonElement* WordInfoCloseButton() const { return wordInfoClose_; }
    MenuProfilePanelHelper* Profile() const { return profile_; }
    MenuTopBarLevel* TopBarLevel() const { return topBarLevel_; }
    CrownFlyToLesson* CrownFly() const { return crownFly_; }
    FullscreenFaderHelper* Fader() const { return collaborators_.fader; }
    VFX_Container* Vfx() const { return collaborators_.vfx; }

signals:
    void levelChanged();
    void columnsChanged();
    void focusChanged();
    void overlayChanged();
    void searchDialoguesChanged();
    // Seams for the parts that follow.
    void searchRequested();
    void ownLessonCreateRequested();
    void ownLessonDeleteRequested(int lessonIndex);
    void tutorialStepAfterCrownFlight();

protected:
    void Start() override;

private:
    enum class InfoState { Closed, Opening, Open, Closing };

    DataController* Dc() const;
    void Play(const QString& clip) const;
    void ShowState(const QString& trigger);
    void SetLevel(int level, int direction);
    void SetBlocked(bool blocked);
    void SetInfoState(InfoState state);
    Menu_Button* MakeButton(ElementList* list, const QString& templateName);
    void ShowButton(ElementList* list, Menu_Button* button, const QString& templateName);
    const Book* CurrentBook() const;
    const Chapter* CurrentChapter() const;
    bool ChapterSelectable(const Chapter& chapter) const;
    int StartFocusFor(int level) const;
    QList<Menu_Button*> FocusList() const;
    void ApplyFocus();
    bool ActivateFocused(bool play);
    Routine HomeWalk(int fromLevel, double stepTime, bool lock);
    Routine TraverseToPreviousLessonDo();
    Routine TraverseToOwnLessonsDo(int book, int chapter);
    Routine CrownFallback(std::uint64_t flight);
    void ReleaseAfterWalk();
    void OpenWordCard(const Word& word);
    void CloseOverlays();

    MenuCollaborators collaborators_;
    InteractionGroup* screenInput_;
    GameObject* inputBlocker_;
    GameObject* tutorialBackground_;
    InteractionGroup* gameModeCanvasGroup_;
    Animator* bookAnimator_;
    ScrollViewElement* scrollRectBook_;
    ScrollViewElement* scrollRectChapter_;
    ScrollViewElement* scrollRectLesson_;
    TextElement* chapterPanelText_;
    TextElement* lessonPanelText_;
    TextElement* levelTitleText_;
    InteractionGroup* bookLevel_;
    InteractionGroup* chapterLevel_;
    InteractionGroup* lessonLevel_;
    ElementList* bookButtons_;
    ElementList* chapterButtons_;
    ElementList* lessonButtons_;
    InteractionGroup* cgButtonsMainMenu_;
    InteractionGroup* cgButtonsChapterLesson_;
    InteractionGroup* cgButtonsChapterUserLesson_;
    InteractionGroup* cgButtonsLessonInfo_;
    ButtonElement* backButton_;
    ButtonElement* homeButton_;
    ButtonElement* searchButton_;
    ButtonElement* topBarLevelButton_;
    ButtonElement* userLessonAddButton_;
    ButtonElement* lessonButtonUserCreate_;
    TextElement* lessonButtonUserCreateMaxLessons_;
    LessonInfoManager* lessonInfo_;
    InteractionGroup* wordInfoPanel_;
    WordCard* wordCard_;
    ButtonElement* wordInfoClose_;
    MenuProfilePanelHelper* profile_;
    MenuTopBarLevel* topBarLevel_;
    CrownFlyToLesson* crownFly_;
    MenuHearts* hearts_;
    QPointer<WordSearchDialogues> searchDialogues_;
    std::function<void(const Word&)> wordInfoHandler_;

    RoutineHandle infoAnimation_;
    RoutineHandle homeWalk_;
    RoutineHandle returnWalk_;
    InfoState infoState_ = InfoState::Closed;
    int wordInfoWordId_ = -1;
    bool wordInfoOpen_ = false;
    bool profileOpen_ = false;
    bool loadPending_ = false;
    bool blocked_ = false;
    int slideDirection_ = 1;
    int columns_ = 1;
    int focusIndex_ = 0;
    std::uint64_t flightSerial_ = 0;
};

} // namespace gv
