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
// select a word and Space opens its card, and in an own lesson A adds words through the search,
// Delete removes the selected word and S shares it; Ctrl+F asks for the word search
// (searchRequested); Tab goes on from the last entry to the own-lessons chapter's controls and the
// top bar's buttons (focusedExtra), where Enter or Space uses them; Escape closes the topmost
// dialogue or panel first.
// When a level opens the focus rests on the entry of the last round, else on the first.
//
// The own-lessons chapter (menudialogues.cpp): the create, delete and share dialogues, the word
// list's add row (the search in add mode) and delete controls, and the reloads after each change
// or an imported link. Own lessons are followed by their ids: after every reload the positions of
// the open lesson information, the search's add target, the lesson to delete and the previous
// round's lesson are found again from the ids (a lesson that went closes what showed it).
//
//   menu->UserLessonCreateNewDialogueOpen();      // the name dialogue; importantPopupOpen is set
//   menu->UserLessonDeleteDialogueOpen(1);        // "Soll "Tiere" gelöscht werden?"
//   menu->UserLessonShare();                      // the open own lesson as a link (copy, mail, QR)
//   menu->ImportLinkField()->SetTextFromUser(link); menu->ImportLinkButton()->Click();
//
// Side panels over the menu (top bar: profile, settings, info, developer tools when set); each
// opens with the backward click and closes with the forward click; Escape closes the topmost.
// The info panel shows the app and content versions and opens the info popup with its
// sub-panels (content sources, art and libraries, licence). The two prompts (rate the app, build
// an own lesson) dim on their own faders at sort order 12; the engagement part decides when they
// show and hears the learner's choice through the signals.
//
// Seams: searchRequested() (the word search), SetWordInfoHandler (the word info card; until set,
// the word's card opens read-only here), ownLessonCreateRequested() / ownLessonDeleteRequested()
// (emitted when the dialogues open).
#include "dialogues.h"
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
#include "ownlessons/ownlessondialogues.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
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
class SettingsPanel;
class StatisticsManagerHelper;
class FullScreenFaderHelperRateApp;
class FullScreenFaderHelperOwnLesson;
class ProcessDeepLinkManager;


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
    // Imports a pasted link ("Link einfügen"); unset: the live link manager.
    ProcessDeepLinkManager* deepLinks = nullptr;
};

class MenuScreenController : public GameObject, public SingleInstance<MenuScreenController> {
    Q_OBJECT
    Q_MOC_INCLUDE("settings/settingspanel.h")
    Q_MOC_INCLUDE("progress/statisticsmanagerhelper.h")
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
    // --- Own-lesson dialogues ---
    Q_PROPERTY(bool importantPopupOpen READ ImportantPopupOpen NOTIFY importantPopupOpenChanged)
    Q_PROPERTY(gv::UserLessonCreateDialogue* userLessonCreateDialogue READ CreateDialogue CONSTANT)
    Q_PROPERTY(gv::UserLessonShareDialogue* userLessonShareDialogue READ ShareDialogue CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* userLessonDeleteCanvasGroup READ DeleteGroup CONSTANT)
    Q_PROPERTY(gv::TextElement* userLessonDeleteText READ DeleteText CONSTANT)
    Q_PROPERTY(gv::ButtonElement* userLessonDeleteConfirm READ DeleteConfirm CONSTANT)
    Q_PROPERTY(gv::ButtonElement* userLessonDeleteCancel READ DeleteCancel CONSTANT)
    Q_PROPERTY(gv::InputElement* importLinkField READ ImportLinkField CONSTANT)
    Q_PROPERTY(gv::ButtonElement* importLinkButton READ ImportLinkButton CONSTANT)
    // --- Side panels ---
    Q_PROPERTY(gv::ButtonElement* settingsButton READ SettingsButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* infoButton READ InfoButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* developerButton READ DeveloperButton CONSTANT)
    // The top bar's button (or the own-lessons chapter's control) the keyboard is on; null while
    // the focus is in the level's grid.
    Q_PROPERTY(QObject* focusedExtra READ FocusedExtra NOTIFY focusChanged)
    Q_PROPERTY(gv::InteractionGroup* settingsCanvasGroup READ SettingsGroup CONSTANT)
    Q_PROPERTY(gv::ButtonElement* settingsCloseButton READ SettingsClose CONSTANT)
    Q_PROPERTY(gv::SettingsPanel* settingsPanel READ SettingsPanelRef CONSTANT)
    Q_PROPERTY(QUrl settingsViewUrl READ SettingsViewUrl CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* infoCanvasGroup READ InfoGroup CONSTANT)
    Q_PROPERTY(gv::TextElement* appVersion READ AppVersion CONSTANT)
    Q_PROPERTY(gv::TextElement* databaseVersion READ DatabaseVersion CONSTANT)
    Q_PROPERTY(gv::ButtonElement* infoCloseButton READ InfoClose CONSTANT)
    Q_PROPERTY(QList<gv::ButtonElement*> infoEntries READ InfoEntries CONSTANT)
    Q_PROPERTY(gv::ButtonElement* recommendButton READ RecommendButton CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* infoPopupCanvasGroup READ InfoPopupGroup CONSTANT)
    Q_PROPERTY(QList<gv::GameObject*> infoPopupPanels READ InfoPopupPanels CONSTANT)
    Q_PROPERTY(QStringList infoPopupTexts READ InfoPopupTexts CONSTANT)
    Q_PROPERTY(QStringList infoPopupTitles READ InfoPopupTitles CONSTANT)
    Q_PROPERTY(gv::ButtonElement* infoPopupCloseButton READ InfoPopupClose CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* developerCanvasGroup READ DeveloperGroup CONSTANT)
    Q_PROPERTY(gv::ButtonElement* developerCloseButton READ DeveloperClose CONSTANT)
    Q_PROPERTY(gv::StatisticsManagerHelper* developerTools READ DeveloperTools NOTIFY developerToolsChanged)
    Q_PROPERTY(QUrl developerViewUrl READ DeveloperViewUrl CONSTANT)
    Q_PROPERTY(bool settingsOpen READ SettingsOpen NOTIFY overlayChanged)
    Q_PROPERTY(bool infoOpen READ InfoOpen NOTIFY overlayChanged)
    Q_PROPERTY(bool infoPopupOpen READ InfoPopupOpen NOTIFY overlayChanged)
    Q_PROPERTY(bool developerOpen READ DeveloperOpen NOTIFY overlayChanged)
    // --- Prompts ---
    Q_PROPERTY(gv::FullscreenFaderHelper* rateAppFader READ RateAppFader CONSTANT)
    Q_PROPERTY(gv::FullscreenFaderHelper* ownLessonFader READ OwnLessonFader CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* ratePanelCanvasGroup READ RatePanelGroup CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* ratePanelThanksCanvasGroup READ RateThanksGroup CONSTANT)
    Q_PROPERTY(gv::TextElement* rateText READ RateText CONSTANT)
    Q_PROPERTY(gv::ButtonElement* rateAcceptButton READ RateAccept CONSTANT)
    Q_PROPERTY(gv::ButtonElement* rateLaterButton READ RateLater CONSTANT)
    Q_PROPERTY(gv::ButtonElement* rateNeverButton READ RateNever CONSTANT)
    Q_PROPERTY(gv::ButtonElement* rateThanksCloseButton READ RateThanksClose CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* ownLessonCanvasGroup READ OwnLessonGroup CONSTANT)
    Q_PROPERTY(gv::ButtonElement* ownLessonConfirmButton READ OwnLessonConfirm CONSTANT)
    Q_PROPERTY(gv::ButtonElement* ownLessonLaterButton READ OwnLessonLater CONSTANT)
    Q_PROPERTY(gv::ButtonElement* ownLessonNeverButton READ OwnLessonNever CONSTANT)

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
    QString a_CreateLesson = QStringLiteral("confirm");
    QString a_DeleteLesson = QStringLiteral("delete");
    QString a_DeleteWord = QStringLiteral("delete");
    // The add sound of a word by its gender (der, die, das).
    QStringList a_AddWord = {QStringLiteral("add"), QStringLiteral("add"), QStringLiteral("add")};
    // The case button of the word card (opening, closing the case forms).
    QString a_CasusButtonShow = QStringLiteral("toggle-on");
    QString a_CasusButtonHide = QStringLiteral("toggle-off");
    static constexpr double panelDuration = 0.25;
    static constexpr double ownLessonRequestWait = 5.0;
    // The info popup's sub-panels.
    enum InfoPopupPanel { infoSources = 0, infoArt = 1, infoLicence = 2 };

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
    // Closes the lesson information when it is open or opening (never opens it).
    void CloseLessonWordsDialogue();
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
    Q_INVOKABLE void ToggleProfilePanel() { ToggleProfile(); }
    void SetTopBarLevelButtonInteraction(bool newInteract);

    // --- Own lessons (menudialogues.cpp) ---
    Q_INVOKABLE void UserLessonCreateNewDialogueOpen();
    Q_INVOKABLE void UserLessonCreateNewDialogueCancel();
    // After the dialogue stored the lesson (`createdId`, -1 when nothing was stored).
    void UserLessonCreateNewDialogueConfirm(int32_t createdId = -1);
    Q_INVOKABLE void UserLessonDeleteDialogueOpen(int index);
    Q_INVOKABLE void UserLessonDeleteDialogueCancel();
    Q_INVOKABLE void UserLessonDeleteDialogueConfirm();
    Q_INVOKABLE void UserLessonShare();
    void UserLessonShareDialogueOpen(const QString& lessonName, const QString& text);
    Q_INVOKABLE void UserLessonShareDialogueConfirm();
    // The share dialogue for the app itself (its page, the recommendation text, a QR code).
    Q_INVOKABLE void RecommendApp();
    // Reloads the own lessons and rebuilds the lesson level; `created`: opens the new lesson.
    Routine ReloadUserLessons(bool created, int32_t openLessonId = -1);
    // The curriculum was reloaded by the link import: rebuild the level, positions found again.
    Routine ReloadUserLessonsFromDeeplink();
    bool wasLastInUserLessonDeeplink() const;
    // The word list of an own lesson: add through the search in add mode, delete a row.
    Q_INVOKABLE void OpenSearchToAddWords();
    void UserLessonAddWord(const WordSimple& word);
    Q_INVOKABLE void UserLessonDeleteWord(int wordLessonIndex);
    Routine ReloadUserLessonWords(bool added);
    // The pasted link of the own-lessons chapter.
    Q_INVOKABLE void ImportPastedLink();
    // The own lesson the lesson information shows (-1: none or not an own lesson).
    int32_t CurrentOwnLessonId() const { return currentOwnLessonId_; }
    int32_t LessonIdToBeDeleted() const { return deleteLessonId_; }
    int UserLessonNumberToBeDeleted = -1;

    // --- Side panels ---
    Q_INVOKABLE void ToggleSettingsPanel();
    Q_INVOKABLE void ToggleInfoPanel();
    Q_INVOKABLE void ToggleInfoPopupPanel(int id);
    Q_INVOKABLE void ToggleDeveloperPanel();
    Routine AnimatePanel(InteractionGroup* cg, double duration, bool toVisible, ScrollViewElement* rect);
    // The settings panel's content (made by the menu).
    SettingsPanel* SettingsPanelRef() const;
    // The developer tools (a run with --developer): the top bar shows their button.
    void SetDeveloperTools(StatisticsManagerHelper* tools);
    StatisticsManagerHelper* DeveloperTools() const;
    QUrl DeveloperViewUrl() const;
    // Closes the topmost panel or dialogue of this section; false when none was open.
    bool CloseTopmostPanel();

    // --- Prompts ---
    Q_INVOKABLE void RateAppDialogueOpen();
    Q_INVOKABLE void RateAppDialogueClose();
    Q_INVOKABLE void RateAppDisableOffer();
    Q_INVOKABLE void RateAppAccept();
    Q_INVOKABLE void OwnLessonDialogueOpen();
    Q_INVOKABLE void OwnLessonDialogueClose();
    Q_INVOKABLE void OwnLessonDisableOffer();
    Q_INVOKABLE void OwnLessonOnClickConfirm();
    Routine OwnLessonGoToOwnLessons();
    void OwnLessonRequestShow();
    bool OwnLessonRequestWaiting() const { return ownLessonRequest_.Running(); }
    // The menu screen is going (a round loads, or the screen is destroyed): once.
    void Leave();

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
    bool importantPopupOpen = false;
    bool ImportantPopupOpen() const { return importantPopupOpen; }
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
    UserLessonCreateDialogue* CreateDialogue() const { return createDialogue_; }
    UserLessonShareDialogue* ShareDialogue() const { return shareDialogue_; }
    InteractionGroup* DeleteGroup() const { return deleteGroup_; }
    TextElement* DeleteText() const { return deleteText_; }
    ButtonElement* DeleteConfirm() const { return deleteConfirm_; }
    ButtonElement* DeleteCancel() const { return deleteCancel_; }
    InputElement* ImportLinkField() const { return importLinkField_; }
    ButtonElement* ImportLinkButton() const { return importLinkButton_; }
    ButtonElement* SettingsButton() const { return settingsButton_; }
    ButtonElement* InfoButton() const { return infoButton_; }
    ButtonElement* DeveloperButton() const { return developerButton_; }
    QObject* FocusedExtra() const;
    void SetBarFocus(int index);
    InteractionGroup* SettingsGroup() const { return settingsGroup_; }
    ButtonElement* SettingsClose() const { return settingsClose_; }
    QUrl SettingsViewUrl() const;
    InteractionGroup* InfoGroup() const { return infoGroup_; }
    TextElement* AppVersion() const { return appVersion_; }
    TextElement* DatabaseVersion() const { return databaseVersion_; }
    ButtonElement* InfoClose() const { return infoClose_; }
    QList<ButtonElement*> InfoEntries() const { return infoEntries_; }
    ButtonElement* RecommendButton() const { return recommendButton_; }
    InteractionGroup* InfoPopupGroup() const { return infoPopupGroup_; }
    QList<GameObject*> InfoPopupPanels() const { return infoPopupPanels_; }
    QStringList InfoPopupTexts() const;
    QStringList InfoPopupTitles() const;
    ButtonElement* InfoPopupClose() const { return infoPopupClose_; }
    InfoPanelPopup* InfoPopup() const { return infoPopup_; }
    InteractionGroup* DeveloperGroup() const { return developerGroup_; }
    ButtonElement* DeveloperClose() const { return developerClose_; }
    bool SettingsOpen() const { return settingsOpen_; }
    bool InfoOpen() const { return infoOpen_; }
    bool InfoPopupOpen() const { return infoPopupOpen_; }
    bool DeveloperOpen() const { return developerOpen_; }
    FullscreenFaderHelper* RateAppFader() const;
    FullscreenFaderHelper* OwnLessonFader() const;
    InteractionGroup* RatePanelGroup() const { return ratePanel_; }
    InteractionGroup* RateThanksGroup() const { return rateThanks_; }
    TextElement* RateText() const { return rateText_; }
    ButtonElement* RateAccept() const { return rateAccept_; }
    ButtonElement* RateLater() const { return rateLater_; }
    ButtonElement* RateNever() const { return rateNever_; }
    ButtonElement* RateThanksClose() const { return rateThanksClose_; }
    InteractionGroup* OwnLessonGroup() const { return ownLessonPanel_; }
    ButtonElement* OwnLessonConfirm() const { return ownLessonConfirm_; }
    ButtonElement* OwnLessonLater() const { return ownLessonLater_; }
    ButtonElement* OwnLessonNever() const { return ownLessonNever_; }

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
    void importantPopupOpenChanged();
    void developerToolsChanged();
    // Once per start of the menu screen, after the levels are built.
    void menuStarted();
    // The menu has opened the own-lessons chapter.
    void ownLessonsChapterOpened();
    void rateAppOfferDisabled();
    // Also when an own lesson is created.
    void ownLessonOfferDisabled();
    // The learner chose to rate the app.
    void rateAppAccepted();
    // The menu screen is going: pending prompt routines end without counting.
    void menuLeaving();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    enum class InfoState { Closed, Opening, Open, Closing };

    // menudialogues.cpp
    void MakeDialogues();
    void ResetDialogues();
    void OpenPanel(InteractionGroup* cg, bool opening, ScrollViewElement* rect = nullptr);
    int OwnLessonPosition(int32_t id) const;
    const Chapter* OwnLessonsChapter() const;
    void ResolveOwnLessonPositions();
    void SetImportantPopupOpen(bool open);
    QList<GameObject*> ExtraStops() const;
    bool HandleExtraKey(int key, bool shift, bool& handled);
    bool CloseTopmostPanelNeedsDimmer() const;
    void RefreshOwnChapterButton();
    Routine OwnLessonRequestRoutine();
    UserLessonManager* Users() const;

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

    // Own lessons.
    UserLessonCreateDialogue* createDialogue_ = nullptr;
    UserLessonShareDialogue* shareDialogue_ = nullptr;
    InteractionGroup* deleteGroup_ = nullptr;
    TextElement* deleteText_ = nullptr;
    ButtonElement* deleteConfirm_ = nullptr;
    ButtonElement* deleteCancel_ = nullptr;
    InputElement* importLinkField_ = nullptr;
    ButtonElement* importLinkButton_ = nullptr;
    int32_t currentOwnLessonId_ = -1;
    int32_t deleteLessonId_ = -1;
    int32_t addTargetLessonId_ = -1;
    QList<int> ownRowPositions_; // stored word position of each row of an own lesson
    bool deleteOpen_ = false;
    bool shareOpen_ = false;
    bool createOpen_ = false;
    RoutineHandle reload_;
    // Side panels.
    ButtonElement* settingsButton_ = nullptr;
    ButtonElement* infoButton_ = nullptr;
    ButtonElement* developerButton_ = nullptr;
    InteractionGroup* settingsGroup_ = nullptr;
    ButtonElement* settingsClose_ = nullptr;
    ScrollViewElement* settingsScroll_ = nullptr;
    GameObject* settingsPanel_ = nullptr;
    InteractionGroup* infoGroup_ = nullptr;
    TextElement* appVersion_ = nullptr;
    TextElement* databaseVersion_ = nullptr;
    ButtonElement* infoClose_ = nullptr;
    ScrollViewElement* infoScroll_ = nullptr;
    // (settingsPanel_ is a SettingsPanel)
    QList<ButtonElement*> infoEntries_;
    ButtonElement* recommendButton_ = nullptr;
    InteractionGroup* infoPopupGroup_ = nullptr;
    InfoPanelPopup* infoPopup_ = nullptr;
    QList<GameObject*> infoPopupPanels_;
    ButtonElement* infoPopupClose_ = nullptr;
    InteractionGroup* developerGroup_ = nullptr;
    ButtonElement* developerClose_ = nullptr;
    QPointer<GameObject> developerTools_;
    bool settingsOpen_ = false;
    bool infoOpen_ = false;
    bool infoPopupOpen_ = false;
    bool developerOpen_ = false;
    int barFocus_ = -1;
    // Prompts.
    FullscreenFaderHelper* rateFader_ = nullptr;
    FullscreenFaderHelper* ownLessonFader_ = nullptr;
    InteractionGroup* ratePanel_ = nullptr;
    InteractionGroup* rateThanks_ = nullptr;
    TextElement* rateText_ = nullptr;
    ButtonElement* rateAccept_ = nullptr;
    ButtonElement* rateLater_ = nullptr;
    ButtonElement* rateNever_ = nullptr;
    ButtonElement* rateThanksClose_ = nullptr;
    InteractionGroup* ownLessonPanel_ = nullptr;
    ButtonElement* ownLessonConfirm_ = nullptr;
    ButtonElement* ownLessonLater_ = nullptr;
    ButtonElement* ownLessonNever_ = nullptr;
    RoutineHandle ownLessonRequest_;
    RoutineHandle goToOwnLessons_;
    bool left_ = false;
};

} // namespace gv
