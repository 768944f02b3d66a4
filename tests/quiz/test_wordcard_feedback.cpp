// The word card of a round (rows, case panels, translations, statistics, the teaching line, the
// Wiktionary address) and the feedback pieces: flash and wobble, the next-word highlight, the
// heart icon, and the sound player's volumes.
#include "quiz_support.h"

#include "platform/system.h"
#include "quiz/roundfeedback.h"
#include "quiz/wordcard.h"
#include "records/genderrules.h"

#include <QSignalSpy>
#include <QUrl>

using namespace gv;
using gv::test::QuizRound;

namespace {

// --- The card over a real round ---

TEST_F(QuizRound, CardOpensOnTheRightAnswerWithEveryRowOfTheWord)
{
    // Turned on before the round starts: this test expects the statistics row after the answer,
    // while the next test never sets the preference and expects that row hidden.
    m->prefs->SetWordStats(true);
    // Words 6 and 10 stand first because the test needs them asked in that order. The asserts on
    // currentWord stop it early if the round deals differently, since every later expectation is
    // tied to one noun.
    SetupWords({6, 10, 1, 2, 3, 4}); // Zeitung, Milch (no plural), ...
    Start();
    WordCard* card = game->Card();
    ASSERT_EQ(game->currentWord.lemma, "Zeitung");
    EXPECT_EQ(card->WordText()->Text(), "Zeitung");
    EXPECT_FALSE(card->WordPanelPlural()->IsActive());
    EXPECT_FALSE(card->WordArticleSingular()->IsActive()); // the article sits in the hidden row
    EXPECT_EQ(card->DetailsArea()->Alpha(), 0.0);

    // One wrong answer is stored before the tap, so the card has to show 1 right and 1 wrong: the
    // first comes from the tap below, the second from this line.
    m->stats->StatsWordUpdate(6, false); // an earlier wrong answer
    ASSERT_TRUE(TapRight());
    // The ending is coloured by wrapping it in a rich text tag, so the text is no longer the bare
    // lemma that stood here before the tap.
    EXPECT_EQ(card->WordText()->Text(), "Zeit<color=#A15D5DFF>ung</color>");
    EXPECT_EQ(card->DetailsArea()->Alpha(), 1.0);
    for (InteractionGroup* row : {card->WordArticleSingular(), card->WordStatsPanel(), card->WordSingularIpa(),
                                  card->WordPanelPlural(), card->WordPanelMeaning(), card->WordPanelExample(),
                                  card->WordPanelWiktionaryLink()})
        EXPECT_TRUE(row->IsActive());
    EXPECT_EQ(card->ArticleSingularText()->Text(), "die");
    EXPECT_EQ(card->WordTextPlural()->Text(), "Zeitungen");
    EXPECT_EQ(card->ArticlePluralText()->Text(), "die");
    EXPECT_EQ(card->ArticlePluralImage()->Color(), QColor(QLatin1String(ArticleColours::diePlural)));
    // Only the opening bracket is checked, which keeps the test independent of the transcription
    // stored for the word.
    EXPECT_TRUE(card->WordTextIpa()->Text().startsWith('['));
    EXPECT_EQ(card->WordStatsTextRight()->Text(), "1"); // includes this answer
    EXPECT_EQ(card->WordStatsTextWrong()->Text(), "1");
    // Feminine "die" turns into "der" in the dative singular and into "den" in the dative plural.
    // The noun stays "Zeitungen", because a plural that already ends in -n takes no further dative
    // ending.
    EXPECT_EQ(card->Cases()->DativSingular()->ArticleText()->Text(), "der");
    EXPECT_EQ(card->Cases()->DativPlural()->ArticleText()->Text(), "den");
    EXPECT_EQ(card->Cases()->DativPlural()->FormText()->Text(), "Zeitungen");
    EXPECT_EQ(card->WiktionaryLink()->MyURL(), "https://de.wiktionary.org/wiki/Zeitung");
    EXPECT_FALSE(card->WordPanelRuleHint()->IsActive()); // right at the first tap

    Next();
    ASSERT_EQ(game->currentWord.lemma, "Milch");
    // The rows opened for Zeitung must be closed again here. A row left over from the previous
    // answer would show the next word's article before the player has chosen.
    EXPECT_FALSE(card->WordArticleSingular()->IsActive());
    EXPECT_EQ(card->DetailsArea()->Alpha(), 0.0);
    TapRight();
    EXPECT_EQ(card->WordTextPlural()->Text(), "-");
    for (CaseRow* row : {card->Cases()->AkkusativPlural(), card->Cases()->DativPlural(), card->Cases()->GenitivPlural()})
        EXPECT_EQ(row->FormText()->Text(), "-");
    // The missing plural affects only the plural cells. The singular genitive still carries the
    // noun, unchanged because feminine nouns take no ending there.
    EXPECT_EQ(card->Cases()->GenitivSingular()->FormText()->Text(), "Milch");
}

TEST_F(QuizRound, WithoutWordStatsTheNounTakesTheFullWidthAndNoStatisticsShow)
{
    Play(106);
    EXPECT_EQ(game->Card()->WordTextRect()->AnchorMax(), QPointF(1, 1));
    TapRight();
    // Checked after the answer, the moment at which the first test finds this panel active. Hidden
    // here therefore comes from the preference and not from a card that is still closed.
    EXPECT_FALSE(game->Card()->WordStatsPanel()->IsActive());
}

TEST_F(QuizRound, OnlyTheChosenLanguagesShowARowAndAnEmptyTranslationShowsADash)
{
    // Only english is on after a fresh start; word 41 (Hoffnung) of the fixture has English,
    // the catalan column is empty everywhere.
    m->prefs->prefs->SetLanguage(static_cast<int>(languages::catalan), true);
    SetupWords({41, 1, 2, 3, 4, 5});
    Start();
    TapRight();
    // Collects label and text of the active rows in panel order, so one list shows which languages
    // appear, in what order and with what content.
    QStringList shown;
    for (WordPanelTranslation* row : game->Card()->TranslationsPanels()) {
        if (row->IsActive())
            shown << row->LanguageLabel() + QLatin1Char('=') + row->MyText()->Text();
    }
    // An assert, because the lines below index the list and must not run if a row is missing.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "Katalanisch=-");
    EXPECT_TRUE(shown[1].startsWith("Englisch=")) << shown[1].toStdString();
    EXPECT_NE(shown[1], "Englisch=-");
}

TEST_F(QuizRound, CaseButtonShowsAndHidesThePanelsWithItsSounds)
{
    Play(106);
    WordCard* card = game->Card();
    EXPECT_FALSE(card->Cases()->KasusButton()->Click()); // not before the answer
    TapRight();
    // Drops the sounds of the answer, so that the list compared below holds just the two clicks on
    // the case button.
    sound.Clear();
    ASSERT_TRUE(card->Cases()->KasusButton()->Click());
    EXPECT_TRUE(card->Cases()->AkkusativPanel()->IsActive());
    EXPECT_TRUE(card->Cases()->DativPanel()->IsActive());
    EXPECT_TRUE(card->Cases()->GenitivPanel()->IsActive());
    EXPECT_EQ(card->Cases()->KasusButtonText()->Text(), "Kasus verstecken");
    ASSERT_TRUE(card->Cases()->KasusButton()->Click());
    EXPECT_FALSE(card->Cases()->AkkusativPanel()->IsActive());
    EXPECT_EQ(card->Cases()->KasusButtonText()->Text(), "Kasus anzeigen");
    EXPECT_EQ(sound.OneShots(), (QStringList{"toggle-on", "toggle-off"}));
    // Open panels close for the next word.
    card->Cases()->KasusButton()->Click();
    Next();
    EXPECT_FALSE(card->Cases()->KasusPanelsVisible());
    EXPECT_FALSE(card->Cases()->GenitivPanel()->IsActive());
}

TEST_F(QuizRound, AfterAWrongTapTheCardTeachesTheRuleOfTheEnding)
{
    struct Case {
        int32_t word;
        const char* hint; // empty: no line
    };
    const std::vector<Case> cases = {
        {6, "Nomen auf -ung sind feminin: die Zeitung"},
        {1, ""}, // Mann: no ending that teaches anything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        SetupWords({c.word, 20, 21, 22, 23, 24});
        Start();
        TapWrong();
        // The rule line names the gender, so after a wrong tap it has to wait for the right one;
        // shown earlier it would give the answer away.
        EXPECT_FALSE(game->Card()->WordPanelRuleHint()->IsActive());
        TapRight();
        EXPECT_EQ(game->Card()->RuleHintText()->Text(), QString::fromUtf8(c.hint));
        // An empty hint in the table means a hidden panel: for Mann the first character is the
        // terminator, the comparison gives false, and the row must be inactive as well as blank.
        EXPECT_EQ(game->Card()->WordPanelRuleHint()->IsActive(), *c.hint != '\0');
        Next();
        EXPECT_FALSE(game->Card()->WordPanelRuleHint()->IsActive());
        game->Destroy();
    }
}

TEST_F(QuizRound, ExceptionToAnEndingIsNamedAsSuch)
{
    SetupWords({28, 20, 21, 22, 23, 24}); // das Mädchen
    Start();
    TapWrong();
    TapRight();
    // The expected text comes from the rule function itself, so the test pins that the card shows
    // that function's line for this word and does not repeat the wording.
    const auto hint = GenderRuleHintFor(QStringLiteral("Mädchen"), 2);
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(game->Card()->RuleHintText()->Text(), hint->text);
}

// --- The Wiktionary address ---

TEST(WiktionaryButton, ArticleAddressEncodesTheLemma)
{
    const QString base = QStringLiteral("https://de.wiktionary.org/wiki/");
    struct Case { const char* lemma; const char* url; };
    // Non-ASCII letters become their UTF-8 bytes, so ä turns into %C3%A4. Spaces become
    // underscores, and characters with a meaning in an address are escaped, as a bare ? or # would
    // end the path. In "100 %" both rules meet: the space gives _ and the sign gives %25.
    for (const Case& c : {Case{"Haus", "Haus"}, Case{"Mädchen", "M%C3%A4dchen"}, Case{"Straße", "Stra%C3%9Fe"},
                          Case{"Rote Bete", "Rote_Bete"}, Case{"Öl", "%C3%96l"},
                          Case{"A/B?x#1&y", "A%2FB%3Fx%231%26y"}, Case{"100 %", "100_%25"}}) {
        SCOPED_TRACE(c.lemma);
        EXPECT_EQ(WiktionaryButton::ArticleUrl(base, QString::fromUtf8(c.lemma)), base + QString::fromUtf8(c.url));
    }
}

TEST(WiktionaryButton, ClickOpensTheEncodedAddressAndTheLabelReadsPlainly)
{
    Engine engine;
    RecordingUrlOpener urls;
    // Puts the recorder in place for this scope, so the click is noted in urls. It is declared
    // after urls and therefore goes away before it.
    ScopedUrlOpener use(&urls);
    auto* button = new WiktionaryButton(nullptr);
    button->SetURL(WiktionaryButton::ArticleUrl(QStringLiteral("https://de.wiktionary.org/wiki/"), QStringLiteral("Mädchen")));
    EXPECT_EQ(button->ButtonText()->Text(), "https://de.wiktionary.org/wiki/Mädchen");
    ASSERT_TRUE(button->Button()->Click());
    ASSERT_EQ(urls.Opened().size(), 1);
    // Compared in encoded form, because QUrl's readable form would turn the escapes back into ä
    // and hide a difference between label and opened address.
    EXPECT_EQ(urls.Opened()[0].toEncoded(), "https://de.wiktionary.org/wiki/M%C3%A4dchen");
    engine.DestroyAllObjects();
}

// --- The flash, the wobble and the shake ---

class Feedback : public ::testing::Test {
protected:
    Engine engine;
    // Holds a reference to engine, so it must be declared after it. A plain Step() advances 0.05
    // seconds; tests that need finer frames pass their own length.
    SteppedDriver frames{engine, 0.05};
    // The body runs before the members are destroyed, so the engine still exists while the objects
    // created with new in the tests are taken down.
    ~Feedback() override
    {
        engine.DestroyAllObjects();
        engine.FlushDestroyed();
    }
};

TEST_F(Feedback, SecondWrongAnswerDuringAFlashRestartsFlashBarAndWobble)
{
    auto* card = new RectElement(nullptr);
    auto* flash = new WrongAnswerScreenFlash(nullptr, card);
    frames.Step();
    EXPECT_FALSE(flash->FlashImage()->IsActive());
    flash->FlashWrong();
    EXPECT_TRUE(flash->FlashImage()->IsActive());
    frames.Step(3);
    const double flashAt = flash->screenFlashTime;
    // Kept to prove that the bar had already left its starting colour after 0.15 seconds. Without
    // that, finding the starting colour after the second call would say nothing about a restart.
    const QColor barAt = flash->ProgressBarImage()->Color();
    EXPECT_GT(flashAt, 0.0);
    EXPECT_GT(flash->wobbleTime, 0.0);
    flash->FlashWrong();
    EXPECT_EQ(flash->screenFlashTime, 0.0);
    EXPECT_EQ(flash->barFlashTime, 0.0);
    EXPECT_EQ(flash->wobbleTime, 0.0);
    frames.Step();
    // One frame after the restart: the bar shows the colour of the gradient's start again.
    EXPECT_EQ(flash->ProgressBarImage()->Color(), flash->progressBarWrong);
    EXPECT_NE(barAt, flash->progressBarWrong);
    frames.StepSeconds(1.0);
    EXPECT_FALSE(flash->screenIsFlashing);
    EXPECT_FALSE(flash->FlashImage()->IsActive());
    EXPECT_FALSE(flash->barIsFlashing);
    EXPECT_FALSE(flash->wordIsWobbling);
    // The bar keeps the last colour of its gradient, next to its own colour.
    EXPECT_NEAR(flash->ProgressBarImage()->Color().redF(), flash->progressBarNormal.redF(), 0.1);
}

TEST_F(Feedback, VibrationShakesTheCardHarderAndPutsItBack)
{
    struct Case { bool shake; };
    // Both arrays are indexed by the shake flag: slot 0 holds the plain wobble, slot 1 the one
    // with vibration.
    double maxRotation[2] = {0, 0};
    double maxShift[2] = {0, 0};
    for (const Case& c : {Case{false}, Case{true}}) {
        auto* card = new RectElement(nullptr);
        // A position other than zero, so that a card put back to the origin instead of its own
        // place would fail the check below.
        card->SetAnchoredPosition(QPointF(7, 0));
        auto* flash = new WrongAnswerScreenFlash(nullptr, card);
        frames.Step();
        flash->FlashWrong(c.shake);
        for (int i = 0; i < 20; ++i) {
            // Twenty frames of 0.02 seconds cover 0.4 seconds, sampled finely enough to catch the
            // peaks of a fast movement.
            frames.Step(1, 0.02);
            maxRotation[c.shake] = std::max(maxRotation[c.shake], double(std::abs(card->Rotation().z())));
            maxShift[c.shake] = std::max(maxShift[c.shake], std::abs(card->AnchoredPosition().x() - 7));
        }
        frames.StepSeconds(1.0);
        EXPECT_EQ(card->AnchoredPosition().x(), 7);
    }
    EXPECT_GT(maxRotation[1], maxRotation[0] * 1.5);
    // Without vibration the card only rotates; its position must not move at all, hence the exact
    // zero.
    EXPECT_EQ(maxShift[0], 0.0);
    EXPECT_GT(maxShift[1], 3.0);
}

TEST_F(QuizRound, VibrationPreferenceDecidesTheShake)
{
    for (bool vibration : {true, false}) {
        SCOPED_TRACE(vibration);
        m->prefs->SetVibration(vibration);
        Play(106);
        TapWrong();
        EXPECT_EQ(game->FlashRef()->isShaking, vibration);
        game->Destroy();
    }
}

TEST_F(Feedback, HighlightPulsesBetweenItsOpacityBoundsOnlyWhileShown)
{
    auto* highlight = new NextWordButtonHighlight(nullptr);
    frames.Step();
    highlight->SetHighlight(true);
    // Started at the opposite ends of the range, so the first sample replaces both. The 200 frames
    // span ten seconds, time for the pulse to reach both bounds.
    double lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i) {
        frames.Step();
        const double a = highlight->Image()->Color().alphaF();
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    EXPECT_NEAR(lo, highlight->minAlpha, 0.02);
    EXPECT_NEAR(hi, highlight->maxAlpha, 0.02);
    highlight->SetHighlight(false);
    // With the highlight off its clock must stand still, so the value is unchanged after ten more
    // frames.
    const double t = highlight->t;
    frames.Step(10);
    EXPECT_EQ(highlight->t, t);
}

TEST_F(Feedback, HeartCyclesThroughItsCurve)
{
    auto* heart = new HeartAnimator(nullptr);
    heart->animationSpeed = 1.0;
    frames.Step();                        // t 0 -> 0.05
    // The scale is taken from the time before it advances: after the first frame t is 0.05 but the
    // scale belongs to 0.0, and after two more t is 0.15 and the scale belongs to 0.10.
    EXPECT_EQ(heart->HeartTransform()->Scale().x(), float(heart->anim.ValueAt(0.0)));
    frames.Step(2);                       // 0.15
    EXPECT_NEAR(heart->HeartTransform()->Scale().x(), heart->anim.ValueAt(0.10), 1e-6);
    frames.StepSeconds(1.0);
    // About 1.15 seconds have passed at speed 1, so a value below 1.1 is possible only if t has
    // wrapped round.
    EXPECT_LT(heart->t, 1.1);
    EXPECT_GE(heart->t, 0.0);
}

// --- The sound player ---

TEST(AudioManager, VolumeOfTheEffectsAndTheExperienceLoop)
{
    Engine engine;
    RecordingAudio rec;
    ScopedAudio use(&rec);
    auto* audio = new AudioManager(nullptr, nullptr);
    EXPECT_EQ(AudioManager::instance, audio);
    audio->SetVolume(0.8f);
    audio->PlaySingle(QStringLiteral("right"));
    EXPECT_FLOAT_EQ(rec.EffectVolume(), 0.8f);
    // The experience loop plays at half the effect volume: 0.8 gives 0.4.
    EXPECT_FLOAT_EQ(rec.LoopVolume(), 0.4f);
    audio->ExperieceGainPlay();
    EXPECT_TRUE(rec.LoopPlaying());
    EXPECT_EQ(rec.LoopClip(), "xp-loop");
    audio->ExperieceGainStop();
    EXPECT_FALSE(rec.LoopPlaying());
    EXPECT_EQ(rec.OneShots(), QStringList{"right"});
    engine.DestroyAllObjects();
    engine.FlushDestroyed();
    // The static pointer has to be cleared once the object is really gone, which is why the flush
    // comes first.
    EXPECT_EQ(AudioManager::instance, nullptr);
}

TEST_F(QuizRound, SoundPlayerFollowsTheStoredVolumeWithoutSquaringIt)
{
    // What is heard (global output x player) is the stored volume, at start and after a change.
    m->prefs->SetVolume(0.5f);
    auto* fresh = new AudioManager(nullptr, m->prefs); // as at the next start
    auto heard = [this](RecordingAudio::Event::Kind kind) {
        QList<float> v;
        for (const RecordingAudio::Event& e : sound.Events())
            if (e.kind == kind)
                v << e.effectiveVolume;
        return v;
    };
    fresh->PlaySingle(QStringLiteral("click"));
    fresh->ExperieceGainPlay();
    EXPECT_EQ(heard(RecordingAudio::Event::OneShot), QList<float>{0.5f});
    // This 0.25 is half of 0.5, the loop's share, and not a square. A volume applied twice would
    // show in the effect above, as 0.25 instead of 0.5.
    EXPECT_EQ(heard(RecordingAudio::Event::LoopStart), QList<float>{0.25f});
    m->prefs->SetVolume(0.8f); // the slider
    sound.Clear();
    fresh->PlaySingle(QStringLiteral("click"));
    ASSERT_EQ(heard(RecordingAudio::Event::OneShot).size(), 1);
    EXPECT_FLOAT_EQ(heard(RecordingAudio::Event::OneShot)[0], 0.8f);
    EXPECT_FLOAT_EQ(sound.LoopVolume(), 0.4f);
    // A stored volume above the range is limited to full: 1.5 is played as 1.0.
    m->prefs->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(sound.EffectVolume(), 1.0f);
}

} // namespace
