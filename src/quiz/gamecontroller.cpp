/*
 * Plays one quiz round, from the shuffled words of the chosen lesson to the crown at the end.
 * Start resets the counters and shows the first word through CheckNextWord; a pick goes through
 * AnswerButtonClicked to AnswerCorrect or AnswerIncorrect, and the next-word button leads back to
 * CheckNextWord. The head of wordPool is the word being asked, and a missed word goes back to the
 * end of the pool, so the round is over once the last word is answered without a mistake. EndRound
 * then grades the round and stores the result. Code that opens or closes a dialogue must call
 * NotifyPause afterwards, since that is where the layers below are blocked.
 */
#include "quiz/gamecontroller.h"

#include "content/databasemanager.h"
#include "content/datacontroller.h"
#include "menu/dialogues.h"
#include "platform/chance.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/screens.h"
#include "progress/statisticsmanager.h"
#include "quiz/audiomanager.h"
#include "records/genderrules.h"
#include "settings/playerprefsservice.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace gv {

namespace {

const QString kMenuScreenName = QStringLiteral("MenuScreen");

// Returns its argument, so a group can be made and hidden in one expression, before it is ever
// seen.
InteractionGroup* Hidden(InteractionGroup* group)
{
    group->SetActive(false);
    return group;
}

} // namespace

// Builds the elements first, then connects their clicks, then takes over the round's data and the
// settings. Start has to follow, because the counters, the shuffle and the first word are set up
// there.
GameController::GameController(QObject* parent, Collaborators collaborators)
    : GameObject(parent)
    , collaborators_(collaborators)
{
    // --- Elements. The game area holds everything the learner plays with, so that closing it
    // (any dialogue over it) stops its buttons and their keys alike.
    topBarDisplay_ = new InteractionGroup(this);
    gameDisplay_ = new InteractionGroup(this);
    lessonDisplayText_ = new TextElement(topBarDisplay_);
    menuButton_ = new ButtonElement(topBarDisplay_);
    menuButton_->SetLabel(QStringLiteral("Menü"));
    helpButton_ = new ButtonElement(topBarDisplay_);
    helpButton_->SetLabel(QStringLiteral("Hilfe"));
    progressBar_ = new SliderElement(topBarDisplay_);
    progressBar_->SetInteractable(false);
    progressBarFill_ = new ImageElement(progressBar_);
    heartButton_ = new ButtonElement(topBarDisplay_);
    heartButton_->SetInteractable(false); // the hearts connect and enable it
    heartCountText_ = new TextElement(heartButton_);
    heartIcon_ = new HeartAnimator(heartButton_);

    // The preferences are looked up on each call, so the card asks for the current language
    // setting and gets false while no preferences exist.
    card_ = new WordCard(gameDisplay_, [this](int language) {
        PlayerPrefsService* prefs = Prefs();
        return prefs && prefs->prefs && prefs->prefs->GetLanguage(language);
    });
    for (int i = 0; i < 3; ++i)
        articleButtons[i] = new AnswerButton(gameDisplay_, i, [this](int index) { AnswerButtonClicked(index); });
    showNextWordButton_ = new ButtonElement(gameDisplay_);
    showNextWordText_ = new TextElement(showNextWordButton_);
    showNextWordText_->SetText(nextWordLabel);
    showNextWordButton_->SetLabel(nextWordLabel);
    showNextWordButtonHighlight_ = new NextWordButtonHighlight(showNextWordButton_);
    wrongAnswerScreenFlash_ = new WrongAnswerScreenFlash(this, card_->WordCardRect());

    tovik_ = new TovikManager(this);
    // Tovik's backdrop counts as a modal dialogue: while it shows, the game area takes no input
    // and the clock stands.
    tovik_->onBackdrop = [this](bool shown) {
        if (shown)
            OpenModal(tovik_);
        else
            CloseModal(tovik_);
    };

    menuDisplayBackground_ = Hidden(new InteractionGroup(this));
    menuDisplay_ = Hidden(new InteractionGroup(this));
    menuResumeButton_ = new ButtonElement(menuDisplay_);
    menuResumeButton_->SetLabel(QStringLiteral("Weiterspielen"));
    menuAbortButton_ = new ButtonElement(menuDisplay_);
    menuAbortButton_->SetLabel(QStringLiteral("Runde beenden"));
    menuHelpButton_ = new ButtonElement(menuDisplay_);
    menuHelpButton_->SetLabel(QStringLiteral("Hilfe"));
    abortDisplay_ = Hidden(new InteractionGroup(this));
    abortConfirmButton_ = new ButtonElement(abortDisplay_);
    abortConfirmButton_->SetLabel(QStringLiteral("Runde beenden"));
    abortCancelButton_ = new ButtonElement(abortDisplay_);
    abortCancelButton_->SetLabel(QStringLiteral("Weiterspielen"));
    helpDisplay_ = Hidden(new InteractionGroup(this));
    helpDisplayScrollRect_ = new ScrollViewElement(helpDisplay_);
    helpCloseButton_ = new ButtonElement(helpDisplay_);
    helpCloseButton_->SetLabel(QStringLiteral("Schließen"));
    wordFeedback_ = new WordFeedbackDialogue(this, card_->DetailsArea());
    heartInfoDialogue_ = Hidden(new InteractionGroup(this));
    spendHeartPanel_ = Hidden(new InteractionGroup(this));
    roundEndDisplay_ = new RoundEndDisplay(this);

    tutorialCorrectPopup_ = Hidden(new InteractionGroup(this));
    tutorialRulesPopup_ = Hidden(new InteractionGroup(this));
    tutorialRoundOverPopup_ = Hidden(new InteractionGroup(this));
    for (int i = 0; i < 3; ++i) {
        tutorialHandArticles[i] = new ImageElement(articleButtons[i]);
        tutorialHandArticles[i]->SetSource(QStringLiteral("hand"));
        tutorialHandArticles[i]->SetActive(false);
    }
    tutorialHandNext_ = new ImageElement(showNextWordButton_);
    tutorialHandNext_->SetSource(QStringLiteral("hand"));
    tutorialHandNext_->SetActive(false);

    // --- The controls' clicks.
    connect(showNextWordButton_, &ButtonElement::clicked, this, [this] { CheckNextWord(); });
    connect(card_->Cases()->KasusButton(), &ButtonElement::clicked, this, [this] { ToggleKasusPanels(); });
    connect(menuButton_, &ButtonElement::clicked, this, [this] { MenuToggle(); });
    connect(menuResumeButton_, &ButtonElement::clicked, this, [this] { MenuToggle(); });
    connect(menuAbortButton_, &ButtonElement::clicked, this, [this] { EndRoundToggle(); });
    connect(menuHelpButton_, &ButtonElement::clicked, this, [this] { HelpMenuToggle(true); });
    connect(abortConfirmButton_, &ButtonElement::clicked, this, [this] {
        abortConfirmButton_->SetInteractable(false); // one press ends the round
        EndRoundFromMenu();
    });
    connect(abortCancelButton_, &ButtonElement::clicked, this, [this] { EndRoundToggle(); });
    connect(helpButton_, &ButtonElement::clicked, this, [this] { HelpMenuToggle(true); });
    connect(helpCloseButton_, &ButtonElement::clicked, this, [this] { HelpMenuToggle(false); });
    connect(wordFeedback_->OpenButton(), &ButtonElement::clicked, this, [this] { WordFeedbackDialogueOpen(); });
    connect(wordFeedback_->CloseButton(), &ButtonElement::clicked, this, [this] { WordFeedbackDialogueClose(); });
    connect(roundEndDisplay_->PlayAgainButton(), &ButtonElement::clicked, this, [this] { PlayAgain(); });
    connect(roundEndDisplay_->NextLessonButton(), &ButtonElement::clicked, this, [this] { PlayNextLesson(); });
    connect(roundEndDisplay_->MenuButton(), &ButtonElement::clicked, this, [this] { ReturnToMenu(); });

    // The window's active state from the application (minimised, another window in front).
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            ReportWindowActive(state == Qt::ApplicationActive);
        });
    }

    // --- Creation of the round.
    isPlayNextLessonButtonPressed = false;
    // The round is taken over once, here. wordPool is then shuffled and used up during play, while
    // roundData.words stays whole, so Start can take the number of words from it.
    if (DataController* data = Data())
        roundData = data->round;
    wordPool = roundData.words;
    timeElapsed = 0.0;
    PlayerPrefsService* prefs = Prefs();
    // Without preferences the round is an ordinary one, not a tutorial.
    isTutorial = prefs ? !prefs->GetTutorialGameDone() : false;
    if (!isTutorial)
        tutorialShownCorrectPopup = true;
    else {
        // The flag starts out true in an ordinary round, so the popup for the first right answer
        // stays away there. A tutorial round starts with three hearts.
        tutorialShownCorrectPopup = false;
        if (prefs)
            prefs->SetHeart(3);
    }
    // These three settings are read once and hold for the whole round, unlike the read-aloud
    // setting, which AnswerCorrect asks for at each right answer.
    if (prefs) {
        vibration_ = prefs->GetVibration();
        tovikOn_ = prefs->GetTovik();
        wordStatsOn_ = prefs->GetWordStats();
    }
}

GameController::~GameController() = default;

// A collaborator handed to the constructor wins over the app-wide instance; Stats, Prefs and Sound
// follow the same rule. The result can be null, so callers test it before use.
DataController* GameController::Data() const
{
    return collaborators_.dataController ? collaborators_.dataController : DataController::Instance();
}

StatisticsManager* GameController::Stats() const
{
    return collaborators_.statistics ? collaborators_.statistics : StatisticsManager::Instance();
}

PlayerPrefsService* GameController::Prefs() const
{
    return collaborators_.prefs ? collaborators_.prefs : PlayerPrefsService::Instance();
}

AudioManager* GameController::Sound() const
{
    return collaborators_.audio ? collaborators_.audio : AudioManager::instance;
}

TextElement* GameController::WordText() const { return card_->WordText(); }
RectElement* GameController::WordTextRect() const { return card_->WordTextRect(); }
RectElement* GameController::WordCardRect() const { return card_->WordCardRect(); }

void GameController::PlaySound(const QString& clip)
{
    if (AudioManager* audio = Sound())
        audio->PlaySingle(clip);
}

void GameController::SetShown(GameObject* object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

// Puts the round into its starting state and shows the first word. The tutorial's dialogues are
// looked up before anything is shown, and its current step comes after the first word is on the
// card.
void GameController::Start()
{
    if (isTutorial && tutorial_)
        tutorial_->FindDialoguesInGame(this);

    // 1.
    PlaySound(a_GameStart);
    spendHeartPanel_->SetActive(false);
    wordFeedback_->Group()->SetActive(false);
    // 3.
    if (DataController* data = Data())
        data->previousRoundResult = -1;
    // 4.
    lessonDisplayText_->SetText(roundData.bookName + QLatin1Char('\n') + roundData.chapterName + QLatin1Char('\n')
                                + roundData.lessonName);
    // 5. Heart control at round start: the count the learner holds.
    if (PlayerPrefsService* prefs = Prefs())
        heartCountText_->SetText(QString::number(prefs->GetHeart()));
    // 6.
    roundWordCount = static_cast<int>(roundData.words.size());
    wordAnswersPicked = playerStreak = playerRight = playerWrong = 0;
    playerMistake = false;
    progressBar_->SetValueWithoutNotify(0.0);
    UpdateProgressTarget();
    // 7.
    isRoundEnded = isPaused = isPausedFromDeeplink = isPausedBetweenWords = false;
    // Tells ShowWord that no word has been asked yet, so the head of the pool is shown instead of
    // being removed.
    isFirstRound = true;
    isRoundActive = true;
    // 8.
    topBarDisplay_->SetActive(true);
    gameDisplay_->SetActive(true);
    roundEndDisplay_->Panel()->SetActive(false);
    abortDisplay_->SetActive(false);
    menuDisplay_->SetActive(false);
    menuDisplayBackground_->SetActive(false);
    helpDisplay_->SetActive(false);
    // 9. (2. the plural article is set here too)
    card_->ResetForRound(wordStatsOn_);
    // 10.
    SetNextWordButton(false);
    pointGiven = false;
    // 11.
    ShuffleWordPool();
    // 12. The tutorial round asks "Zeitung" third.
    if (isTutorial) {
        for (qsizetype i = 0; i + 1 < wordPool.size(); ++i) {
            if (wordPool[i].lemma == QLatin1String("Zeitung")) {
                // A pool of one or two words has no third place to swap into.
                if (wordPool.size() > 2)
                    wordPool.swapItemsAt(i, 2);
                break;
            }
        }
    }
    // 13.
    CheckNextWord();
    // From now on a call of ShowWord first takes the word just answered off the pool. Cleared
    // before the CheckNextWord above, this flag would cost the round its first word unasked.
    isFirstRound = false;
    // 14.
    if (isTutorial && tutorial_)
        tutorial_->ShowCurrentStepGame();
    // Everything that decides which layer is blocked has been reset by now, so the blocking is
    // worked out once for the fresh round.
    NotifyPause();
    emit roundStateChanged();
}

// A forward shuffle: place i gets a word drawn from the places i to the end, so with 4 words and i
// = 1 the draw is among 1, 2 and 3. A draw outside the pool is dropped, and an empty pool runs no
// step.
void GameController::ShuffleWordPool()
{
    Chance& chance = Chance::Get();
    const int count = static_cast<int>(wordPool.size());
    for (int i = 0; i < count; ++i) {
        const int j = chance.Range(i, count);
        if (j != i && j >= 0 && j < count)
            wordPool.swapItemsAt(i, j);
    }
}

void GameController::SetNextWordButton(bool enabled)
{
    showNextWordButton_->SetInteractable(enabled);
    showNextWordButtonHighlight_->SetHighlight(enabled);
    showNextWordText_->SetColor(enabled ? ShowNextWordTextColorActive : ShowNextWordTextColorInactive);
}

// The way on from one word to the next, used by Start for the first word and by the next-word
// button afterwards. It ends the round instead when ShowArticle has cleared isRoundActive, which
// happens on the last right answer.
void GameController::CheckNextWord()
{
    if (isRoundEnded)
        return;
    // 1.
    if (!tutorial_ || tutorial_->MyGameStep() <= 3)
        tutorialHandNext_->SetActive(false);
    // 2.
    PlaySound(a_NextWord);
    // 3.
    if (!isRoundActive) {
        // The button takes no second press: a double click or a repeated Enter ends the round once.
        showNextWordButton_->SetInteractable(false);
        EndRound();
        return;
    }
    // 4. The learner moves on: a streak celebration still waiting never covers the next word.
    tovik_->CancelShow();
    if (!wordPool.isEmpty()) {
        // The old word's traces go first, because ShowWord fills the same card and the same
        // buttons.
        RemovePreviousWord();
        ShowWord();
    }
}

// Clears the card and the buttons for the coming word. It leaves playerMistake and the pool alone:
// ShowWord still needs both to put a missed word back.
void GameController::RemovePreviousWord()
{
    card_->DisplayDataPanels(false);
    card_->Cases()->DisplayKasusPanels(false);
    SetNextWordButton(false);
    card_->SetScrollArea(false);
    pointGiven = false;
    // The id -1 marks that no answer has been recorded for the coming word; ShowArticle compares
    // the id before it uses the record.
    answeredStats_ = StatisticsWord(-1, 0, 0, 0);
    card_->ArticleSingular()->SetActive(false);
    for (AnswerButton* button : articleButtons) {
        button->SetInteractable(true);
        button->SetHighlight(false);
    }
    wordAnswersPicked = 0;
}

// Moves the pool on by one word and shows its new head. With the pool A B C D and a mistake on A,
// A is kept aside and removed, B C D are shuffled to, say, D B C, and A is appended: D B C A, so D
// is asked next. If A was the only word left, the pool is A again and the word is simply repeated.
void GameController::ShowWord()
{
    // 1.
    card_->SetScrollArea(false);
    // 2.
    if (playerMistake && !wordPool.isEmpty())
        wrongWord = wordPool.first();
    // 3.
    if (!isFirstRound && !wordPool.isEmpty())
        wordPool.removeFirst();
    // 4.
    if (playerMistake) {
        // The missed word is appended after the shuffle, not before it, so it comes last and does
        // not turn up again straight away while other words remain.
        ShuffleWordPool();
        wordPool.append(wrongWord);
    }
    // 5.
    playerMistake = false;
    // Lets AnswerButtonClicked take picks again and the clock run on.
    isPausedBetweenWords = false;
    if (wordPool.isEmpty())
        return;
    currentWord = wordPool.first();
    ++showings_;
    // The start of the answer time, which AnswerFor subtracts from the moment of the pick.
    wordShownAtMs_ = Clock::Get().UtcNow().toMSecsSinceEpoch();
    // 6.
    if (isTutorial && tutorial_ && currentWord.nominativSingular == QLatin1String("Zeitung")) {
        if (FullscreenFaderHelper* fader = collaborators_.fader)
            fader->EnableFader(tutorialSortOrder, dimAlpha, fadeDuration);
        tutorialRulesPopup_->SetActive(true);
    }
    // 7.
    card_->Fill(currentWord);
    // Has to follow the choice of currentWord: it works out the other right genera, and without it
    // GetCorrectButtons would still judge by those of the word before.
    ShowGenderSiblings();
    // 8.
    static const char* const articles[3] = {"der", "die", "das"};
    // The genus is an index into the three articles, so a value outside 0 to 2 must not reach the
    // array.
    if (currentWord.genus >= 0 && currentWord.genus <= 2)
        Log::Debug(QString::fromLatin1(articles[currentWord.genus]) + QLatin1Char(' ') + currentWord.lemma);
    // Sent once the pool, the word and the card agree, so a listener that reads the controller
    // back finds the new word.
    emit currentWordChanged();
    emit roundStateChanged();
    emit wordShown(currentWord);
}

// Button numbers and genus numbers are the same. For "der Joghurt" with the variant "das Joghurt"
// the result is 0 and 2, which leaves 1 for GetIncorrectButtons. A genus outside 0 to 2 gives an
// empty list, and then all three buttons count as wrong.
QList<int> GameController::GetCorrectButtons() const
{
    if (currentWord.genus < 0 || currentWord.genus > 2)
        return {};
    QList<int> result{currentWord.genus};
    result += otherRightGenera_;
    return result;
}

QList<int> GameController::GetIncorrectButtons() const
{
    QList<int> result{0, 1, 2};
    for (int genus : GetCorrectButtons())
        result.removeAll(genus);
    return result;
}

// A lemma with two genders (the gender_pairs table): for a variant every listed article is right
// and the card names the others ("auch: das Joghurt"); a homograph shows its meaning under the noun
// while it is asked and the card names the other word ("nicht verwechseln: die See – Meer").
void GameController::ShowGenderSiblings()
{
    // Cleared before the early returns; otherwise a word without siblings would accept the
    // articles of the word before it.
    otherRightGenera_.clear();
    DatabaseManager* db = DatabaseManager::Instance();
    if (!db)
        return;
    static const char* const articles[3] = {"der", "die", "das"};
    auto article = [](int genus) { return QString::fromLatin1(articles[std::clamp(genus, 0, 2)]); };
    QString senseHint;
    QStringList others;
    bool variant = false;
    // The list can hold the asked word itself. That row is not named on the card, but it settles
    // whether the note speaks of a variant or of a different word, and it gives the meaning shown
    // while the word is asked.
    for (const GenderSibling& g : db->GetGenderSiblings(currentWord.index)) {
        if (g.id == currentWord.index) {
            variant = g.variant;
            senseHint = g.hint;
            continue;
        }
        // A sibling of the same genus would only repeat the article already asked for, and one
        // outside 0 to 2 has no button.
        if (g.genus < 0 || g.genus > 2 || g.genus == currentWord.genus)
            continue;
        // Just a variant makes a further button right. A homograph is named on the card, but its
        // article stays a wrong answer for this word.
        if (g.variant) {
            otherRightGenera_.append(g.genus);
            others << article(g.genus) + QLatin1Char(' ') + g.lemma;
        } else {
            others << article(g.genus) + QLatin1Char(' ') + g.lemma + QStringLiteral(" – ") + g.hint;
        }
    }
    // Without another word to name there is no note, and the word's own meaning hint is not shown
    // either.
    if (others.isEmpty())
        return;
    const QString note = variant ? QStringLiteral("auch: ") + others.join(QStringLiteral(", "))
                                 : QStringLiteral("nicht verwechseln: ") + others.join(QStringLiteral("; "));
    // The meaning goes along for a homograph alone, where it tells which of the two nouns is
    // asked.
    card_->SetGenderNotes(variant ? QString() : senseHint, note);
}

// Judges one pick. It is refused when the round is over, when the word is already answered and
// when the button is disabled, so a refused pick changes neither the counters nor the statistics.
void GameController::AnswerButtonClicked(int buttonIndex)
{
    if (buttonIndex < 0 || buttonIndex > 2 || isRoundEnded || wordPool.isEmpty())
        return;
    // 1.
    if (isPausedBetweenWords)
        return;
    // A button already disabled by a wrong pick takes no second pick, also when called directly.
    if (!articleButtons[buttonIndex]->ButtonReference()->Interactable())
        return;
    // 2.
    ++wordAnswersPicked;
    // 3.
    if (GetCorrectButtons().contains(buttonIndex)) {
        if (!pointGiven) {
            // AnswerCorrect comes first because it stores the statistics record that ShowArticle
            // then displays.
            AnswerCorrect(buttonIndex);
            ShowArticle();
        }
        if (isTutorial && tutorial_ && tutorial_->MyGameStep() <= 2) {
            // In the first tutorial steps the pointing hands move from the articles to the
            // next-word button, the one control that leads on from here.
            TutorialHandArticles(false);
            TutorialHandNext(true);
        }
    } else {
        // 4.
        AnswerIncorrect(buttonIndex);
        // The hand on a wrong article goes away, while those on the other buttons stay as they
        // are.
        if (isTutorial)
            tutorialHandArticles[buttonIndex]->SetActive(false);
    }
    emit roundStateChanged();
}

AnswerRecord GameController::AnswerFor(int buttonIndex, bool right) const
{
    // One reading of the clock serves both as the time of the answer and as the end of the answer
    // time: shown at 10,000 ms and picked at 12,500 ms gives 2,500.
    const std::int64_t now = Clock::Get().UtcNow().toMSecsSinceEpoch();
    // The buttons are der, die, das in genus order; a clock set back gives no negative time.
    return AnswerRecord{currentWord.index, now, buttonIndex, right, std::max<std::int64_t>(0, now - wordShownAtMs_),
                        roundData.lesson_id};
}

// Records a right pick, dresses the card and the buttons, counts the point and opens the way to
// the next word. It runs once per showing of a word, since pointGiven is set here and cleared when
// the next word comes.
void GameController::AnswerCorrect(int buttonIndex)
{
    // 1.
    pointGiven = true;
    // 2.
    if (isTutorial && tutorial_ && !tutorialShownCorrectPopup) {
        if (FullscreenFaderHelper* fader = collaborators_.fader)
            fader->EnableFader(tutorialSortOrder, dimAlpha, fadeDuration);
        tutorialCorrectPopup_->SetActive(true);
        tutorialShownCorrectPopup = true;
    }
    // 3. 4.
    if (StatisticsManager* stats = Stats()) {
        // The record as written is what the card shows (ShowArticle): no second look-up.
        answeredStats_ = stats->StatsWordUpdate(currentWord.index, true, AnswerFor(buttonIndex, true));
        // The stored number of learnt words only rises here. If the table counts 40 and the
        // preference holds 49, the 49 stays.
        const int learnt = stats->StatsGetTotalWordsLearnt();
        if (PlayerPrefsService* prefs = Prefs()) {
            if (prefs->GetWordsLearnt() < learnt)
                prefs->SetWordsLearnt(learnt);
        }
    }
    // 5.
    PlaySound(a_AnswerCorrect[buttonIndex]);
    // 6.
    const QString highlighted = Utility::HighlightWordSuffix(currentWord.nominativSingular, currentWord.genus);
    if (highlighted != currentWord.nominativSingular)
        card_->WordText()->SetText(highlighted);
    // The teaching line: after a wrong pick, the rule the noun's ending follows (or breaks).
    if (playerMistake) {
        // playerMistake still belongs to this showing: a wrong pick set it, and ShowWord clears it
        // for the next word.
        if (auto hint = GenderRuleHintFor(currentWord.lemma, currentWord.genus))
            card_->SetRuleHint(hint->text);
    }
    // 7.
    for (AnswerButton* button : articleButtons) {
        // The other buttons are disabled even where a variant makes one of them right too, so one
        // right pick settles the word.
        if (button->ButtonIndex() == buttonIndex) {
            button->SetHighlight(true);
            button->SpawnCorrectAnswerParticle();
        } else {
            button->SetInteractable(false);
        }
    }
    // 8.
    if (wordAnswersPicked == 1) {
        // A point needs the first pick to be right. A word found on the second pick earns none,
        // but it returns later and can earn its point then. In a round played to the end each word
        // has therefore given one point, and playerRight equals roundWordCount.
        ++playerRight;
        // The streak runs across words and falls to 0 on a wrong pick. Tovik comes when it reaches
        // 5, 10 or 15, but not on the last word of the pool.
        ++playerStreak;
    }
    // 9.
    SetNextWordButton(true);
    // Stops the clock and blocks further picks until ShowWord brings the next word.
    isPausedBetweenWords = true;
    // 10.
    UpdateProgressTarget();
    // 11.
    if ((playerStreak == 5 || playerStreak == 10 || playerStreak == 15) && wordPool.size() > 1 && tovikOn_)
        tovik_->TovikStreak(playerStreak);
    // The setting "Wort nach der Antwort vorlesen".
    if (PlayerPrefsService* prefs = Prefs(); prefs && prefs->GetSpeakAfterAnswer())
        card_->Speak()->Speak();
    NotifyPause();
}

// Records a wrong pick and leaves the word open: the learner goes on with the remaining buttons
// while the clock runs.
void GameController::AnswerIncorrect(int buttonIndex)
{
    // 1.
    articleButtons[buttonIndex]->SetInteractable(false);
    // 2.
    if (StatisticsManager* stats = Stats())
        answeredStats_ = stats->StatsWordUpdate(currentWord.index, false, AnswerFor(buttonIndex, false));
    // 3. 4. On the desktop the device's vibration is a stronger shake of the noun card.
    PlaySound(a_AnswerWrong);
    wrongAnswerScreenFlash_->FlashWrong(vibration_);
    // 5.
    playerStreak = 0;
    // One flag per word, however many picks were wrong; it sends the word back into the pool.
    // playerWrong counts the picks themselves, so two wrong articles on one word add 2 to the
    // errors shown at the end.
    playerMistake = true;
    ++playerWrong;
}

// Opens the answer side of the card. It also recognises the last word: one word in the pool and no
// mistake on it. After a mistake that word is asked again, so the button keeps its usual label.
void GameController::ShowArticle()
{
    // 1.
    card_->DisplayDataPanels(true);
    card_->SetScrollArea(true);
    if (wordStatsOn_) {
        if (StatisticsManager* stats = Stats()) {
            // The record written by the answer is used if it belongs to this word; otherwise the
            // numbers come from the table.
            const StatisticsWord s = answeredStats_.word_id == currentWord.index
                                         ? answeredStats_
                                         : stats->StatsWordQueryByWordId(currentWord.index);
            card_->ShowStatistics(s.right, s.wrong);
        }
    }
    // 2.
    if (wordPool.size() == 1 && !playerMistake) {
        SetNextWordButton(true);
        showNextWordText_->SetText(endRoundLabel);
        showNextWordButton_->SetLabel(endRoundLabel);
        // The next press of the button now makes CheckNextWord end the round. MenuToggle and
        // EndRoundToggle refuse from here on as well, so a finished round can't be abandoned.
        isRoundActive = false;
        NotifyPause();
    }
}

void GameController::UpdateProgressTarget()
{
    // An empty round gives 0 instead of a division by zero. The fill stays hidden up to one
    // twentieth: with 20 words it appears at the second point (0.1), not at the first (0.05).
    progressBarTargetValue = roundWordCount > 0 ? double(playerRight) / double(roundWordCount) : 0.0;
    progressBarFill_->SetActive(progressBarTargetValue > 0.05);
}

bool GameController::AnyModalOpen() const { return !modals_.isEmpty(); }

// Time counts while the learner can really work on a word: no dialogue open, no answer on display,
// no pause by a link, and the window in front.
bool GameController::ClockRunning() const
{
    return isRoundActive && !isRoundEnded && !isPaused && !isPausedBetweenWords && !isPausedFromDeeplink
        && !helpDisplay_->IsActive() && !abortDisplay_->IsActive() && !menuDisplay_->IsActive()
        && !AnyModalOpen() && windowActive_;
}

void GameController::Update()
{
    const double dt = Engine::FrameTime();
    // The bar moves toward its target.
    const double value = progressBar_->Value();
    if (value != progressBarTargetValue) {
        // Closes four times the frame time's share of the gap: at 0.05 s that is a fifth, so a bar
        // at 0 with the target 0.5 goes to 0.1. The cap at 1 keeps a frame longer than 0.25 s from
        // overshooting.
        double next = value + (progressBarTargetValue - value) * std::min(1.0, 4.0 * dt);
        // Steps that shrink with the gap would creep toward the target for a long time, so the
        // last bit is jumped.
        if (std::abs(progressBarTargetValue - next) < 1e-4)
            next = progressBarTargetValue;
        progressBar_->SetValueWithoutNotify(next);
    }
    // The clock.
    if (ClockRunning()) {
        timeElapsed += dt;
        // Tells listeners when a new whole second begins, not on each frame: going from 3.98 to
        // 4.01 sends the signal.
        if (std::floor(timeElapsed) != lastTimeNotified_) {
            lastTimeNotified_ = std::floor(timeElapsed);
            emit timeElapsedChanged();
        }
    }
}

void GameController::OnDestroy()
{
    // The fader is handed in from outside, so a dialogue still open here would leave it dimmed
    // after this controller is gone. It may also have been destroyed first, hence the check.
    if (FullscreenFaderHelper* fader = collaborators_.fader; fader && !fader->IsDestroyed() && AnyModalOpen())
        fader->DisableFader(0.0);
}

// --- Dialogues ---

void GameController::NotifyPause()
{
    // What lies above the game area blocks it, its keys included.
    const bool dialogue = menuDisplay_->IsActive() || menuDisplayBackground_->IsActive() || abortDisplay_->IsActive()
        || helpDisplay_->IsActive() || AnyModalOpen() || roundEndDisplay_->Panel()->IsActive();
    // Each layer takes input only while nothing lies above it. From the top the order is modal
    // dialogue, help, abort question, menu, game area. Help opened from the menu therefore blocks
    // the menu and the game, while its own close button works.
    gameDisplay_->SetInteractable(!dialogue);
    topBarDisplay_->SetInteractable(!dialogue);
    const bool above = helpDisplay_->IsActive() || AnyModalOpen();
    menuDisplay_->SetInteractable(!above && !abortDisplay_->IsActive());
    abortDisplay_->SetInteractable(!above);
    helpDisplay_->SetInteractable(!AnyModalOpen());
    roundEndDisplay_->Panel()->SetInteractable(!above);
    emit pauseStateChanged();
}

// The open dialogues are kept as a set, so opening one twice needs just one close, and closing one
// that is not open does nothing. With two open, the game stays blocked until both are closed.
void GameController::OpenModal(const QObject* dialogue)
{
    if (!dialogue || modals_.contains(dialogue))
        return;
    modals_.insert(dialogue);
    NotifyPause();
}

void GameController::CloseModal(const QObject* dialogue)
{
    if (!modals_.remove(dialogue))
        return;
    NotifyPause();
}

void GameController::ReportWindowActive(bool active)
{
    if (windowActive_ == active)
        return;
    // Losing the window stops the clock through ClockRunning but opens no menu and blocks no
    // control.
    windowActive_ = active;
    emit pauseStateChanged();
}

// Opens or closes the menu with its background. It refuses once the last word has been answered,
// because isRoundActive is already false then.
void GameController::MenuToggle()
{
    if (!isRoundActive || isRoundEnded)
        return;
    const bool show = !menuDisplay_->IsActive();
    menuDisplay_->SetActive(show);
    menuDisplayBackground_->SetActive(show);
    PlaySound(a_ToggleMenu);
    isPaused = show;
    NotifyPause();
}

void GameController::EndRoundToggle()
{
    if (!isRoundActive || isRoundEnded)
        return;
    // The abort question and the menu take turns: asking hides the menu, cancelling brings it
    // back. The background and isPaused are left as the menu set them, so the round stays paused
    // throughout.
    const bool wasShown = abortDisplay_->IsActive();
    abortDisplay_->SetActive(!wasShown);
    // The confirm button disables itself when pressed, so it has to be enabled again each time the
    // question opens.
    if (!wasShown)
        abortConfirmButton_->SetInteractable(true);
    PlaySound(a_ToggleMenu);
    menuDisplay_->SetActive(wasShown);
    NotifyPause();
}

void GameController::EndRoundFromMenu() { EndRound(); }

void GameController::EndRoundDisable()
{
    menuDisplay_->SetActive(false);
    menuDisplayBackground_->SetActive(false);
    abortDisplay_->SetActive(false);
    // Nothing of the menu is open any more, so the round is no longer paused by it.
    isPaused = false;
    NotifyPause();
}

// Sets the help to the given state rather than flipping it. Over the round-end panel or the abort
// question it changes nothing, though the sound still plays.
void GameController::HelpMenuToggle(bool visibility)
{
    if (!roundEndDisplay_->Panel()->IsActive() && !abortDisplay_->IsActive()) {
        const bool wasShown = helpDisplay_->IsActive();
        helpDisplay_->SetActive(visibility);
        // Scrolled back on a real close, so the help starts at the top the next time.
        if (wasShown && !visibility)
            ScrollRectHelper::ScrollToTop(helpDisplayScrollRect_, this);
    }
    PlaySound(a_ToggleMenu);
    // The clock stands while the help shows (ClockRunning); the menu's pause state is untouched.
    NotifyPause();
}

// Fades the group and the dimming behind it over the same time, so they appear and vanish
// together; without a fader just the group fades.
void GameController::FadeDialogue(InteractionGroup* group, bool show, int sortOrder)
{
    if (FullscreenFaderHelper* fader = collaborators_.fader) {
        if (show)
            fader->EnableFader(sortOrder, dimAlpha, fadeDuration);
        else
            fader->DisableFader(fadeDuration);
    }
    Utility::FadeCanvasGroup(this, group, fadeDuration, show);
}

void GameController::WordFeedbackDialogueOpen()
{
    if (wordFeedback_->IsOpen())
        return;
    PlaySound(a_ToggleMenu);
    wordFeedback_->WordLine()->SetText(currentWord.nominativSingular);
    wordFeedback_->SetOpen(true);
    // Registered before the fade begins, so the game is blocked from the first frame. Closing
    // works the same way: the game is free as soon as the dialogue starts to fade out.
    OpenModal(wordFeedback_);
    FadeDialogue(wordFeedback_->Group(), true, dialogueSortOrder);
}

void GameController::WordFeedbackDialogueClose()
{
    if (!wordFeedback_->IsOpen())
        return;
    wordFeedback_->SetOpen(false);
    FadeDialogue(wordFeedback_->Group(), false, dialogueSortOrder);
    CloseModal(wordFeedback_);
}

void GameController::SetPauseGameFromDeeplink(bool newPause)
{
    // This pause only stops the clock; NotifyPause does not block the controls for it.
    isPausedFromDeeplink = newPause;
    NotifyPause();
}

void GameController::ToggleKasusPanels()
{
    CaseForms* cases = card_->Cases();
    // The sound is chosen by the state before the switch, so it has to come before
    // DisplayKasusPanels.
    PlaySound(cases->KasusPanelsVisible() ? a_CasusButtonHide : a_CasusButtonShow);
    cases->DisplayKasusPanels(!cases->KasusPanelsVisible());
}

// --- End of the round ---

void GameController::EndRound()
{
    // The next-word button and the abort question both lead here; the guard keeps a second call
    // from storing the result and adding a crown twice.
    if (isRoundEnded)
        return;
    // 1.
    isRoundEnded = true;
    isRoundActive = false;
    showNextWordButton_->SetInteractable(false);
    tovik_->CancelShow();
    // The share of first-pick answers chooses the sound: 9 of 10 wins, 7 of 10 plays neither, 5 of
    // 10 loses. The float is compared with a double, so 8 of 10, which as a float lies just above
    // 0.8, still wins.
    const float ratio = roundWordCount > 0 ? float(playerRight) / float(roundWordCount) : 0.0f;
    if (ratio > 0.8)
        PlaySound(a_GameOverWin);
    else if (ratio < 0.6)
        PlaySound(a_GameOverLose);
    // 2.
    int grade = -1;
    // An abandoned round keeps -1, as some words have not given their point. A completed one gets
    // 2 without an error, 1 with one to three wrong picks and 0 with four or more.
    if (roundWordCount > 0 && playerRight == roundWordCount)
        grade = playerWrong == 0 ? 2 : (playerWrong <= 3 ? 1 : 0);
    // 3.
    for (int i = 0; i < 4; ++i)
        roundEndDisplay_->Crown(i)->SetActive(i == 0);
    // 4.
    DataController* data = Data();
    if (data)
        data->previousRoundResult = grade;
    roundEndDisplay_->SetGrade(grade);
    // 5.
    if (grade >= 0) {
        // Crown 0 is the picture for no grade, so the grades 0 to 2 sit one place higher, while
        // the effects have no such offset: grade 2 shows Crown(3) with CrownEffect(2).
        roundEndDisplay_->Crown(0)->SetActive(false);
        roundEndDisplay_->Crown(grade + 1)->SetActive(true);
        roundEndDisplay_->CrownEffect(grade)->SetActive(true);
        if (StatisticsManager* stats = Stats())
            stats->StatsLessonUpdate(roundData.lesson_id, grade);
        if (PlayerPrefsService* prefs = Prefs()) {
            if (grade == 2)
                prefs->AddGoldCrownsRecieved(1);
            else if (grade == 1)
                prefs->AddSilverCrownsRecieved(1);
            else
                prefs->AddBronzeCrownsRecieved(1);
        }
        // Follows StatsLessonUpdate, so that the reload can find the result just written.
        if (data)
            data->ReloadStatsForPlayedLesson();
    }
    // 6.
    roundEndDisplay_->WrongText()->SetText(QStringLiteral("Fehler: ") + QString::number(playerWrong));
    roundEndDisplay_->TimeText()->SetText(RoundEndDisplay::TimeTextFor(timeElapsed));
    // 7. The round-end display with its ways on; the menu and the help close under it.
    menuDisplay_->SetActive(false);
    menuDisplayBackground_->SetActive(false);
    abortDisplay_->SetActive(false);
    helpDisplay_->SetActive(false);
    isPaused = false;
    roundEndDisplay_->NextLessonButton()->SetActive(data && data->DoesNextLessonExist());
    roundEndDisplay_->Panel()->SetActive(true);
    if (grade == 2)
        roundEndDisplay_->Confetti()->SetActive(true);
    // Comes after the panel is shown, because the open panel is what blocks the game area and the
    // top bar.
    NotifyPause();
    emit roundStateChanged();
    // Sent last, when the grade is stored and the display is complete; an abandoned round reports
    // -1.
    emit roundEnded(grade);
}

void GameController::EndRoundTutorialPopup()
{
    if (!isTutorial)
        return;
    tutorialRoundOverPopup_->SetActive(true);
    if (FullscreenFaderHelper* fader = collaborators_.fader)
        fader->EnableFader(tutorialRoundOverSortOrder, dimAlpha, fadeDuration);
}

void GameController::TutorialHandArticles(bool visibility)
{
    for (ImageElement* hand : tutorialHandArticles)
        hand->SetActive(visibility);
}

void GameController::TutorialHandNext(bool visibility) { tutorialHandNext_->SetActive(visibility); }

void GameController::PlayAgain()
{
    PlaySound(a_Replay);
    if (DataController* data = Data())
        data->SetupNewGame(data->previousRoundBookIndex, data->previousRoundChapterIndex, data->previousRoundLessonIndex);
}

void GameController::PlayNextLesson()
{
    PlaySound(a_Replay);
    DataController* data = Data();
    if (!data)
        return;
    // The index is read afresh on each press, and the step of one is added on the first alone: a
    // stored 4 asks for lesson 5, while a later press asks for whatever index is stored by then.
    int lesson = data->previousRoundLessonIndex;
    if (!isPlayNextLessonButtonPressed) {
        lesson += 1;
        isPlayNextLessonButtonPressed = true;
    }
    data->SetupNewGame(data->previousRoundBookIndex, data->previousRoundChapterIndex, lesson);
}

void GameController::ReturnToMenu()
{
    PlaySound(a_ReturnToMenu);
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->LoadScreen(kMenuScreenName);
}

// Loads the active screen again by its name, without asking the data controller for a new round as
// PlayAgain does.
void GameController::ReloadGameScene()
{
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->LoadScreen(screens->ActiveScreenName());
}

// --- Keys ---

bool GameController::HandleKey(int key, int /*modifiers*/)
{
    // The backdrop of Tovik lies over everything: the keys that act on the round send him away.
    ButtonElement* tovikButton = tovik_->TovikBackgroundButton();
    // Keys act by clicking the matching button, so a blocked or disabled control refuses the key
    // just as it refuses the mouse. The result tells whether the key was used.
    switch (key) {
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
        if (tovikButton->CanClick())
            return tovikButton->Click();
        // The key codes of 1 to 3 follow one another, so the difference is the button's index: key
        // 2 gives 1, "die".
        return articleButtons[key - Qt::Key_1]->ButtonReference()->Click();
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (tovikButton->CanClick())
            return tovikButton->Click();
        // This button stays disabled until the right article is picked, so Enter or Space can't
        // skip a word.
        return showNextWordButton_->Click();
    case Qt::Key_K:
        return card_->Cases()->KasusButton()->Click();
    case Qt::Key_P:
        // Only once the card shows the answer: the spoken article would give it away.
        return isPausedBetweenWords && card_->Speak()->Button()->Click();
    case Qt::Key_Escape:
        // Escape closes one layer per press, the topmost first: with the help open over the menu,
        // the first press closes the help and the second the menu. With nothing open it opens the
        // menu.
        if (wordFeedback_->IsOpen())
            return wordFeedback_->CloseButton()->Click();
        if (helpDisplay_->IsActive())
            return helpCloseButton_->Click();
        if (abortDisplay_->IsActive())
            return abortCancelButton_->Click();
        if (menuDisplay_->IsActive())
            return menuResumeButton_->Click();
        if (tovikButton->CanClick())
            return tovikButton->Click();
        return menuButton_->Click();
    case Qt::Key_F1:
        if (helpDisplay_->IsActive())
            return helpCloseButton_->Click();
        // With the menu open, the help button in the top bar is blocked, so F1 has to use the
        // menu's own.
        if (menuDisplay_->IsActive())
            return menuHelpButton_->Click();
        return helpButton_->Click();
    default:
        return false;
    }
}

} // namespace gv
