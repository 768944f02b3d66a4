#pragma once
// GameController: the controller of the quiz screen "Game". It plays one round: the lesson's words
// (DataController::round) are shuffled and asked one at a time; the learner picks "der", "die" or
// "das" on one of three answer buttons. A wrong pick is recorded, signalled (sound, flash, wobble,
// a stronger shake with "vibration") and disables that button; the word comes back at the end of
// the round. A right pick records the answer, opens the word card and enables the next-word button
// ("weiter", for the last word "beenden"). EndRound grades the round, records the crown and shows
// the round-end display. One GameController per quiz screen; the screen is built afresh per round.
//
// How a view uses it (C++ decides everything; QML draws the elements and forwards input):
//
//   required property GameController game
//   // answer buttons: game.answerButtons is a list of three AnswerButton (0 der, 1 die, 2 das)
//   ArticleButton { text: btn.articleText.text; color: btn.articleImage.color
//                   interactable: btn.button.interactable; highlighted: btn.isHighlighted
//                   onActivated: btn.button.Click() }
//   // next-word button and label ("weiter" / "beenden"), its pulsing highlight
//   PrimaryButton { button: game.showNextWordButton; text: game.showNextWordText.text }
//   Rectangle { visible: game.showNextWordButtonHighlight.image.shown
//               opacity: game.showNextWordButtonHighlight.image.color.a }
//   // the noun: game.wordText.styledText (Text.StyledText; suffix coloured after the answer),
//   // rotated by game.wordCardRect.rotation.z and shifted by game.wordCardRect.anchoredPosition.x
//   // word card rows: each InteractionGroup row is drawn while .shown, with opacity .alpha
//   // keys: Keys.onPressed: (event) => event.accepted = game.HandleKey(event.key, event.modifiers)
//   // window: the view reports Window.active with game.ReportWindowActive(active)
//
// Every control the learner presses is a ButtonElement: the view calls its Click(), which does
// nothing while the button or a group above it is not interactable or hidden. HandleKey() goes
// through the same Click(), so keyboard and mouse give the same result and shortcuts act only on
// controls that could be pressed.
//
// The clock (timeElapsed) runs only while a word is asked: it stands between words, after the last
// word, while the pause menu, the abort dialogue, the help panel or any modal dialogue (word
// feedback, heart dialogues, information, deep-link import) is open, and while the window is not
// active. Modal dialogues of other parts register with OpenModal()/CloseModal().
//
// Tovik (streaks 5, 10, 15 with "tovik" on): a show still waiting for its half second is dropped
// when the learner moves on, so he never covers the next word; while he is shown his backdrop is a
// modal over the round (the clock stands) and a click on it, or the keys 1/2/3, Enter, Space and
// Escape, send him away.
//
// Seams for the parts that follow: roundEnded(grade) is emitted when EndRound has graded and the
// round-end display is shown (the round-over screen takes over from there); the heart controls
// (heartButton, heartCountText, heartIcon, heartInfoDialogue, spendHeartPanel) are in place for
// the hearts; the tutorial plugs in through GameTutorial (SetTutorial).
#include "platform/gameobject.h"
#include "platform/ui.h"
#include "records/round.h"
#include "records/statisticsrecords.h"
#include "records/word.h"
#include "effects/vfx_container.h"
#include "menu/fullscreenfaderhelper.h"
#include "progress/answerlog.h"
#include "quiz/answerbutton.h"
#include "quiz/roundenddisplay.h"
#include "quiz/roundfeedback.h"
#include "quiz/tovikmanager.h"
#include "quiz/wordcard.h"
#include "quiz/wordfeedback.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace gv {

class DataController;
class StatisticsManager;
class PlayerPrefsService;
class AudioManager;

// What the tutorial does inside a round. The tutorial (a later part) implements it and is handed
// to the controller with SetTutorial; without one the round still plays as the tutorial round
// when "tutorialGameDone" is off (the word "Zeitung" is asked third), only without popups.
class GameTutorial {
public:
    virtual ~GameTutorial() = default;
    // The tutorial's step within the round (TutorialManager.myGameStep).
    virtual int MyGameStep() const = 0;
    // The quiz screen was created: find the popups and hands on it.
    virtual void FindDialoguesInGame(class GameController* game) = 0;
    // The first word is shown: show the step that is due.
    virtual void ShowCurrentStepGame() = 0;
    // The round-over screen has stored the tutorial round's reward ("tutorialGameDone").
    virtual void TutorialRoundRewarded() {}
};

// The collaborators of a round, handed in by the screen's build step. A null entry falls back to
// the live single instance of that manager (tests may leave them null).
struct GameCollaborators {
    DataController* dataController = nullptr;
    StatisticsManager* statistics = nullptr;
    PlayerPrefsService* prefs = nullptr;
    AudioManager* audio = nullptr;
    FullscreenFaderHelper* fader = nullptr;  // the screen's dimmer (may be null)
    VFX_Container* vfx = nullptr;            // the screen's effect container (may be null)
};

class GameController : public GameObject, public SingleInstance<GameController> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("GameController is created by the Game screen")

    // --- Round state (read-only for the view) ---
    Q_PROPERTY(int roundWordCount READ RoundWordCount NOTIFY roundStateChanged)
    Q_PROPERTY(int playerRight READ PlayerRight NOTIFY roundStateChanged)
    Q_PROPERTY(int playerWrong READ PlayerWrong NOTIFY roundStateChanged)
    Q_PROPERTY(int playerStreak READ PlayerStreak NOTIFY roundStateChanged)
    Q_PROPERTY(int showings READ Showings NOTIFY roundStateChanged)
    Q_PROPERTY(bool isRoundActive READ IsRoundActive NOTIFY roundStateChanged)
    Q_PROPERTY(bool isRoundEnded READ IsRoundEnded NOTIFY roundStateChanged)
    Q_PROPERTY(bool isPaused READ IsPaused NOTIFY pauseStateChanged)
    Q_PROPERTY(bool isPausedBetweenWords READ IsPausedBetweenWords NOTIFY roundStateChanged)
    Q_PROPERTY(bool isPausedFromDeeplink READ IsPausedFromDeeplink NOTIFY pauseStateChanged)
    Q_PROPERTY(bool clockRunning READ ClockRunning NOTIFY pauseStateChanged)
    Q_PROPERTY(bool windowActive READ WindowActive NOTIFY pauseStateChanged)
    Q_PROPERTY(double timeElapsed READ TimeElapsed NOTIFY timeElapsedChanged)
    Q_PROPERTY(bool isTutorial READ IsTutorial CONSTANT)
    Q_PROPERTY(gv::Word currentWord READ CurrentWord NOTIFY currentWordChanged)
    Q_PROPERTY(bool vibrationShake READ VibrationShake CONSTANT)

    // --- Answer buttons and the next-word button ---
    Q_PROPERTY(QList<gv::AnswerButton*> answerButtons READ AnswerButtonsList CONSTANT)
    Q_PROPERTY(gv::ButtonElement* showNextWordButton READ ShowNextWordButton CONSTANT)
    Q_PROPERTY(gv::NextWordButtonHighlight* showNextWordButtonHighlight READ ShowNextWordButtonHighlightRef CONSTANT)
    Q_PROPERTY(gv::TextElement* showNextWordText READ ShowNextWordText CONSTANT)

    // --- Progress bar and lesson line ---
    Q_PROPERTY(gv::SliderElement* progressBar READ ProgressBar CONSTANT)
    Q_PROPERTY(double progressBarTargetValue READ ProgressBarTargetValue NOTIFY roundStateChanged)
    Q_PROPERTY(gv::ImageElement* progressBarFill READ ProgressBarFill CONSTANT)
    Q_PROPERTY(gv::TextElement* lessonDisplayText READ LessonDisplayText CONSTANT)

    // --- Effects of a round ---
    Q_PROPERTY(gv::WrongAnswerScreenFlash* wrongAnswerScreenFlash READ FlashRef CONSTANT)
    Q_PROPERTY(gv::TovikManager* tovik READ Tovik CONSTANT)
    // The screen's dimmer (Dimmer { fader: game.fader }) and effect container
    // (EffectLayer { container: game.vfx }).
    Q_PROPERTY(gv::FullscreenFaderHelper* fader READ Fader CONSTANT)
    Q_PROPERTY(gv::VFX_Container* vfx READ Vfx CONSTANT)

    // --- The word card (see wordcard.h) ---
    Q_PROPERTY(gv::WordCard* card READ Card CONSTANT)
    Q_PROPERTY(gv::TextElement* wordText READ WordText CONSTANT)
    Q_PROPERTY(gv::RectElement* wordTextRect READ WordTextRect CONSTANT)
    Q_PROPERTY(gv::RectElement* wordCardRect READ WordCardRect CONSTANT)

    // --- Screen parts: top bar, game area, round-end display ---
    Q_PROPERTY(gv::InteractionGroup* topBarDisplay READ TopBarDisplay CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* gameDisplay READ GameDisplay CONSTANT)
    Q_PROPERTY(gv::RoundEndDisplay* roundEndDisplay READ RoundEnd CONSTANT)

    // --- Pause menu, abort dialogue, help panel ---
    Q_PROPERTY(gv::ButtonElement* menuButton READ MenuButton CONSTANT)            // opens the pause menu
    Q_PROPERTY(gv::InteractionGroup* menuDisplay READ MenuDisplay CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* menuDisplayBackground READ MenuDisplayBackground CONSTANT)
    Q_PROPERTY(gv::ButtonElement* menuResumeButton READ MenuResumeButton CONSTANT)  // "Weiterspielen"
    Q_PROPERTY(gv::ButtonElement* menuAbortButton READ MenuAbortButton CONSTANT)    // "Runde beenden"
    Q_PROPERTY(gv::ButtonElement* menuHelpButton READ MenuHelpButton CONSTANT)      // "Hilfe"
    Q_PROPERTY(gv::InteractionGroup* abortDisplay READ AbortDisplay CONSTANT)
    Q_PROPERTY(gv::ButtonElement* abortConfirmButton READ AbortConfirmButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* abortCancelButton READ AbortCancelButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* helpButton READ HelpButton CONSTANT)              // "?" in the top bar
    Q_PROPERTY(gv::InteractionGroup* helpDisplay READ HelpDisplay CONSTANT)
    Q_PROPERTY(gv::ScrollViewElement* helpDisplayScrollRect READ HelpDisplayScrollRect CONSTANT)
    Q_PROPERTY(gv::ButtonElement* helpCloseButton READ HelpCloseButton CONSTANT)

    // --- Word feedback dialogue (its mail comes later) ---
    Q_PROPERTY(gv::WordFeedbackDialogue* wordFeedback READ WordFeedback CONSTANT)

    // --- Heart controls (the hearts themselves come with their own part) ---
    Q_PROPERTY(gv::ButtonElement* heartButton READ HeartButton CONSTANT)
    Q_PROPERTY(gv::TextElement* heartCountText READ HeartCountText CONSTANT)
    Q_PROPERTY(gv::HeartAnimator* heartIcon READ HeartIcon CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* heartInfoDialogue READ HeartInfoDialogue CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* spendHeartPanel READ SpendHeartPanel CONSTANT)
    Q_PROPERTY(bool isHeartDisabled READ IsHeartDisabled NOTIFY roundStateChanged)

    // --- Tutorial objects (shown by the tutorial) ---
    Q_PROPERTY(gv::InteractionGroup* tutorialCorrectPopup READ TutorialCorrectPopup CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* tutorialRulesPopup READ TutorialRulesPopup CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* tutorialRoundOverPopup READ TutorialRoundOverPopup CONSTANT)
    Q_PROPERTY(QList<gv::ImageElement*> tutorialHandArticles READ TutorialHandArticlesList CONSTANT)
    Q_PROPERTY(gv::ImageElement* tutorialHandNext READ TutorialHandNextRef CONSTANT)

public:
    using Collaborators = GameCollaborators;

    explicit GameController(QObject* parent = nullptr, Collaborators collaborators = {});
    ~GameController() override;

    // The tutorial inside the round (may be null; it must outlive the controller or be cleared).
    void SetTutorial(GameTutorial* tutorial) { tutorial_ = tutorial; }
    GameTutorial* Tutorial() const { return tutorial_; }

    // --- Operations bound to the screen's controls (the buttons' clicks call them) ---
    Q_INVOKABLE void AnswerButtonClicked(int buttonIndex);
    Q_INVOKABLE void CheckNextWord();
    Q_INVOKABLE void ToggleKasusPanels();
    Q_INVOKABLE void MenuToggle();
    Q_INVOKABLE void EndRoundToggle();
    Q_INVOKABLE void EndRoundFromMenu();
    Q_INVOKABLE void EndRoundDisable();
    Q_INVOKABLE void HelpMenuToggle(bool visibility);
    Q_INVOKABLE void WordFeedbackDialogueOpen();
    Q_INVOKABLE void WordFeedbackDialogueClose();
    Q_INVOKABLE void PlayAgain();
    Q_INVOKABLE void PlayNextLesson();
    Q_INVOKABLE void ReturnToMenu();
    Q_INVOKABLE void ReloadGameScene();

    // Desktop keys (Qt::Key values and modifiers): 1/2/3 (also on the keypad) der/die/das,
    // Enter/Return/Space the next-word button, K the case button, Escape closes the topmost
    // dialogue or else opens/closes the pause menu, F1 opens/closes the help. Every key presses
    // its ButtonElement, so it acts only when that control could be pressed. True when taken.
    Q_INVOKABLE bool HandleKey(int key, int modifiers = 0);

    // The window's active state (the view reports Window.active; the app state is followed too).
    Q_INVOKABLE void ReportWindowActive(bool active);

    // Modal dialogues of other parts (heart, information, deep-link import): while any is open
    // the clock stands. Idempotent per object.
    void OpenModal(const QObject* dialogue);
    void CloseModal(const QObject* dialogue);

    // Called by other parts.
    void EndRound();
    void EndRoundTutorialPopup();
    void TutorialHandArticles(bool visibility);
    void TutorialHandNext(bool visibility);
    void SetPauseGameFromDeeplink(bool newPause);

    // Answer-button look-ups: the right buttons (the word's genus when 0..2, and the other genders
    // of a variant: der and das Joghurt) and the others.
    QList<int> GetCorrectButtons() const;
    QList<int> GetIncorrectButtons() const;

    // --- Read access ---
    int RoundWordCount() const { return roundWordCount; }
    int PlayerRight() const { return playerRight; }
    int PlayerWrong() const { return playerWrong; }
    int PlayerStreak() const { return playerStreak; }
    int Showings() const { return showings_; }
    bool IsRoundActive() const { return isRoundActive; }
    bool IsRoundEnded() const { return isRoundEnded; }
    bool IsPaused() const { return isPaused; }
    bool IsPausedBetweenWords() const { return isPausedBetweenWords; }
    bool IsPausedFromDeeplink() const { return isPausedFromDeeplink; }
    bool ClockRunning() const;
    bool WindowActive() const { return windowActive_; }
    double TimeElapsed() const { return timeElapsed; }
    bool IsTutorial() const { return isTutorial; }
    const Word& CurrentWord() const { return currentWord; }
    bool VibrationShake() const { return vibration_; }
    bool IsHeartDisabled() const { return isHeartDisabled; }
    const QList<Word>& WordPool() const { return wordPool; }

    QList<AnswerButton*> AnswerButtonsList() const { return {articleButtons.begin(), articleButtons.end()}; }
    ButtonElement* ShowNextWordButton() const { return showNextWordButton_; }
    NextWordButtonHighlight* ShowNextWordButtonHighlightRef() const { return showNextWordButtonHighlight_; }
    TextElement* ShowNextWordText() const { return showNextWordText_; }
    SliderElement* ProgressBar() const { return progressBar_; }
    double ProgressBarTargetValue() const { return progressBarTargetValue; }
    ImageElement* ProgressBarFill() const { return progressBarFill_; }
    TextElement* LessonDisplayText() const { return lessonDisplayText_; }
    WrongAnswerScreenFlash* FlashRef() const { return wrongAnswerScreenFlash_; }
    TovikManager* Tovik() const { return tovik_; }
    FullscreenFaderHelper* Fader() const { return collaborators_.fader; }
    VFX_Container* Vfx() const { return collaborators_.vfx; }
    WordCard* Card() const { return card_; }
    TextElement* WordText() const;
    RectElement* WordTextRect() const;
    RectElement* WordCardRect() const;
    InteractionGroup* TopBarDisplay() const { return topBarDisplay_; }
    InteractionGroup* GameDisplay() const { return gameDisplay_; }
    RoundEndDisplay* RoundEnd() const { return roundEndDisplay_; }
    ButtonElement* MenuButton() const { return menuButton_; }
    InteractionGroup* MenuDisplay() const { return menuDisplay_; }
    InteractionGroup* MenuDisplayBackground() const { return menuDisplayBackground_; }
    ButtonElement* MenuResumeButton() const { return menuResumeButton_; }
    ButtonElement* MenuAbortButton() const { return menuAbortButton_; }
    ButtonElement* MenuHelpButton() const { return menuHelpButton_; }
    InteractionGroup* AbortDisplay() const { return abortDisplay_; }
    ButtonElement* AbortConfirmButton() const { return abortConfirmButton_; }
    ButtonElement* AbortCancelButton() const { return abortCancelButton_; }
    ButtonElement* HelpButton() const { return helpButton_; }
    InteractionGroup* HelpDisplay() const { return helpDisplay_; }
    ScrollViewElement* HelpDisplayScrollRect() const { return helpDisplayScrollRect_; }
    ButtonElement* HelpCloseButton() const { return helpCloseButton_; }
    WordFeedbackDialogue* WordFeedback() const { return wordFeedback_; }
    ButtonElement* HeartButton() const { return heartButton_; }
    TextElement* HeartCountText() const { return heartCountText_; }
    HeartAnimator* HeartIcon() const { return heartIcon_; }
    InteractionGroup* HeartInfoDialogue() const { return heartInfoDialogue_; }
    InteractionGroup* SpendHeartPanel() const { return spendHeartPanel_; }
    InteractionGroup* TutorialCorrectPopup() const { return tutorialCorrectPopup_; }
    InteractionGroup* TutorialRulesPopup() const { return tutorialRulesPopup_; }
    InteractionGroup* TutorialRoundOverPopup() const { return tutorialRoundOverPopup_; }
    QList<ImageElement*> TutorialHandArticlesList() const { return {tutorialHandArticles.begin(), tutorialHandArticles.end()}; }
    ImageElement* TutorialHandNextRef() const { return tutorialHandNext_; }

    // --- Screen content (settings of the layout) ---
    QColor ShowNextWordTextColorActive{0x2B, 0x2B, 0x2B};
    QColor ShowNextWordTextColorInactive{0x2B, 0x2B, 0x2B, 0x4D};
    QString nextWordLabel = QStringLiteral("weiter");
    QString endRoundLabel = QStringLiteral("beenden");
    // Sounds (clip names in data/sounds), played once each on the shared effect player.
    QString a_GameStart = QStringLiteral("forward");
    QString a_GameOverWin = QStringLiteral("win");
    QString a_GameOverLose = QStringLiteral("lose");
    std::array<QString, 3> a_AnswerCorrect{QStringLiteral("right"), QStringLiteral("right"), QStringLiteral("right")};
    QString a_AnswerWrong = QStringLiteral("wrong");
    QString a_NextWord = QStringLiteral("click");
    QString a_ToggleMenu = QStringLiteral("click");
    QString a_CasusButtonShow = QStringLiteral("toggle-on");
    QString a_CasusButtonHide = QStringLiteral("toggle-off");
    QString a_Replay = QStringLiteral("forward");
    QString a_ReturnToMenu = QStringLiteral("backward");
    // Dialogue dimming: sort order, opacity, seconds.
    static constexpr int dialogueSortOrder = 1;
    static constexpr int tutorialSortOrder = 3;
    static constexpr int tutorialRoundOverSortOrder = 8;
    static constexpr double dimAlpha = 0.3;
    static constexpr double fadeDuration = 0.25;

signals:
    void roundStateChanged();
    void pauseStateChanged();
    void timeElapsedChanged();
    void currentWordChanged();
    // EndRound has graded the round (grade -1 none, 0 bronze, 1 silver, 2 gold), recorded it and
    // shown the round-end display: the round-over screen takes over here.
    void roundEnded(int grade);
    // The word shown now (after ShowWord), for the tutorial and tests.
    void wordShown(const gv::Word& word);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class GameControllerTestAccess;

    void ShuffleWordPool();
    void RemovePreviousWord();
    void ShowWord();
    // The answer log's row for the answer given with this button now.
    AnswerRecord AnswerFor(int buttonIndex, bool right) const;
    void AnswerCorrect(int buttonIndex);
    void AnswerIncorrect(int buttonIndex);
    void ShowArticle();
    void ShowGenderSiblings();
    void UpdateProgressTarget();
    void SetNextWordButton(bool enabled);
    void PlaySound(const QString& clip);
    void SetShown(GameObject* object, bool shown);
    void FadeDialogue(InteractionGroup* group, bool show, int sortOrder);
    void NotifyPause();
    bool AnyModalOpen() const;

    DataController* Data() const;
    StatisticsManager* Stats() const;
    PlayerPrefsService* Prefs() const;
    AudioManager* Sound() const;

    Collaborators collaborators_;
    GameTutorial* tutorial_ = nullptr;

public:
    // --- Round state, in the order of the round's description ---
    Round roundData;
    QList<Word> wordPool;
    Word currentWord;
    // The other articles that are right for the current word (another gender of a variant, der/das
    // Joghurt); empty for a word of one gender.
    QList<int> otherRightGenera_;
    // The statistics of the word last answered, as StatsWordUpdate wrote them ((-1,0,0,0) when none).
    StatisticsWord answeredStats_{-1, 0, 0, 0};
    Word wrongWord;
    int roundWordCount = 0;
    int playerRight = 0;
    int playerWrong = 0;
    int playerStreak = 0;
    bool playerMistake = false;
    int wordAnswersPicked = 0;
    bool pointGiven = false;
    bool isFirstRound = true;
    bool isRoundActive = true;
    bool isRoundEnded = false;
    bool isPaused = false;
    bool isPausedFromDeeplink = false;
    bool isPausedBetweenWords = false;
    double timeElapsed = 0.0;
    bool isPlayNextLessonButtonPressed = false;
    bool isTutorial = false;
    bool tutorialShownCorrectPopup = true;
    bool isHeartDisabled = false;
    double progressBarTargetValue = 0.0;
    std::array<AnswerButton*, 3> articleButtons{};
    std::array<ImageElement*, 3> tutorialHandArticles{};

private:
    bool windowActive_ = true;
    bool vibration_ = false;
    bool tovikOn_ = false;
    bool wordStatsOn_ = false;
    int showings_ = 0;
    std::int64_t wordShownAtMs_ = 0; // when the current word appeared (the answer log's response time)
    QSet<const QObject*> modals_;
    double lastTimeNotified_ = -1.0;

    ButtonElement* showNextWordButton_ = nullptr;
    NextWordButtonHighlight* showNextWordButtonHighlight_ = nullptr;
    TextElement* showNextWordText_ = nullptr;
    SliderElement* progressBar_ = nullptr;
    ImageElement* progressBarFill_ = nullptr;
    TextElement* lessonDisplayText_ = nullptr;
    WrongAnswerScreenFlash* wrongAnswerScreenFlash_ = nullptr;
    TovikManager* tovik_ = nullptr;
    WordCard* card_ = nullptr;
    InteractionGroup* topBarDisplay_ = nullptr;
    InteractionGroup* gameDisplay_ = nullptr;
    RoundEndDisplay* roundEndDisplay_ = nullptr;
    ButtonElement* menuButton_ = nullptr;
    InteractionGroup* menuDisplay_ = nullptr;
    InteractionGroup* menuDisplayBackground_ = nullptr;
    ButtonElement* menuResumeButton_ = nullptr;
    ButtonElement* menuAbortButton_ = nullptr;
    ButtonElement* menuHelpButton_ = nullptr;
    InteractionGroup* abortDisplay_ = nullptr;
    ButtonElement* abortConfirmButton_ = nullptr;
    ButtonElement* abortCancelButton_ = nullptr;
    ButtonElement* helpButton_ = nullptr;
    InteractionGroup* helpDisplay_ = nullptr;
    ScrollViewElement* helpDisplayScrollRect_ = nullptr;
    ButtonElement* helpCloseButton_ = nullptr;
    WordFeedbackDialogue* wordFeedback_ = nullptr;
    ButtonElement* heartButton_ = nullptr;
    TextElement* heartCountText_ = nullptr;
    HeartAnimator* heartIcon_ = nullptr;
    InteractionGroup* heartInfoDialogue_ = nullptr;
    InteractionGroup* spendHeartPanel_ = nullptr;
    InteractionGroup* tutorialCorrectPopup_ = nullptr;
    InteractionGroup* tutorialRulesPopup_ = nullptr;
    InteractionGroup* tutorialRoundOverPopup_ = nullptr;
    ImageElement* tutorialHandNext_ = nullptr;
};

} // namespace gv
