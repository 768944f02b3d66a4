// Spoken words: rendered once per text, played on the effect player, silent when they cannot be.
#include "quiz/wordspeaker.h"

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/soundmodule.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Stands in for a real voice so that the tests can tell a fresh rendering from a cached replay:
// each Render call raises a counter owned by the test, which must outlive the synth. The count
// goes up before the failure check, so a failed attempt is counted too.
class CountingSynth : public gv::SpeechSynth {
public:
    explicit CountingSynth(int* renders, bool fail = false) : renders_(renders), fail_(fail) {}
    QByteArray Render(const QString& text) override
    {
        ++*renders_;
        if (fail_)
            return {};
        // The length depends only on the text, at 200 bytes or 100 samples of 16 bits per
        // character, so a file's size shows which text reached the synth: "die Zeitung" has 11
        // characters and gives 2200 bytes.
        return QByteArray(text.size() * 200, '\x01');
    }
    int SampleRate() const override { return 16000; }

private:
    int* renders_;
    bool fail_;
};

// Reads in the file's byte order whatever the host's is. There is no bounds check, so the caller
// must know that four bytes follow the offset.
quint32 Le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 Le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

TEST(WordSpeaker, RendersOnceAndPlaysTheCachedSoundOnTheEffectPlayer)
{
    gv::RecordingAudio audio;
    gv::ScopedAudio use(&audio);
    int renders = 0;
    gv::WordSpeaker speaker(std::make_unique<CountingSynth>(&renders));

    ASSERT_TRUE(speaker.Speak(QStringLiteral("die Zeitung")));
    // Differs from the first call only in whitespace, which must be trimmed and collapsed before
    // the cache lookup. That is why three calls make two renders, and the first file is played
    // twice.
    ASSERT_TRUE(speaker.Speak(QStringLiteral("  die   Zeitung ")));
    ASSERT_TRUE(speaker.Speak(QStringLiteral("das Haus")));
    EXPECT_EQ(renders, 2);
    const QString file = speaker.CachedFile(QStringLiteral("die Zeitung"));
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(audio.OneShots(), (QStringList{file, file, speaker.CachedFile(QStringLiteral("das Haus"))}));

    QFile wav(file);
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray bytes = wav.readAll();
    // A 44-byte header plus 2200 bytes of samples makes 2244. It is an ASSERT because the header
    // reads below index into these bytes unchecked.
    ASSERT_EQ(bytes.size(), 44 + 11 * 200);
    EXPECT_EQ(bytes.left(4), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes together: 2244 - 8 = 2236.
    EXPECT_EQ(Le32(bytes, 4), quint32(bytes.size() - 8));
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le16(bytes, 20), 1);  // PCM
    EXPECT_EQ(Le16(bytes, 22), 1);  // mono
    EXPECT_EQ(Le32(bytes, 24), 16000u);
    EXPECT_EQ(Le16(bytes, 34), 16); // bits
    EXPECT_EQ(bytes.mid(36, 4), "data");
    EXPECT_EQ(Le32(bytes, 40), quint32(11 * 200));
}

TEST(WordSpeaker, StaysSilentForWhatCannotBeSpoken)
{
    gv::RecordingAudio audio;
    gv::ScopedAudio use(&audio);
    int renders = 0;
    gv::WordSpeaker failing(std::make_unique<CountingSynth>(&renders, true));
    EXPECT_FALSE(failing.Speak(QStringLiteral("der Tisch")));

    gv::WordSpeaker speaker(std::make_unique<CountingSynth>(&renders));
    EXPECT_FALSE(speaker.Speak(QString()));
    EXPECT_FALSE(speaker.Speak(QStringLiteral(" \n\t ")));
    // One character over the limit, so the text is refused for its length alone.
    EXPECT_FALSE(speaker.Speak(QString(gv::WordSpeaker::maxTextLength + 1, QLatin1Char('a'))));
    // The one render is the failing synth's attempt; the empty, blank and overlong texts are
    // turned away before reaching a synth.
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(audio.OneShots().isEmpty());
}

// The app's speaker takes its voice from the sound module at the first word, not when it is made;
// without the module it stays silent (the module's one log line says why).
TEST(WordSpeaker, LoadsTheModuleVoiceAtTheFirstWord)
{
    gv::RecordingAudio audio;
    gv::ScopedAudio use(&audio);
    for (const bool moduleThere : {true, false}) {
        SCOPED_TRACE(moduleThere ? "module there" : "module missing");
        gv::SoundModule::SetPathForTests(moduleThere ? QString() : QStringLiteral("/nowhere/genuvo_sound.so"));
        audio.Clear();
        gv::LogCapture log;
        gv::WordSpeaker speaker;
        // In the second pass this also shows that setting the path forgets the load attempt of the
        // first.
        EXPECT_FALSE(gv::SoundModule::Tried());
        const bool spoken = speaker.Speak(QStringLiteral("die Zeitung"));
        EXPECT_TRUE(gv::SoundModule::Tried());
        if (!moduleThere) {
            EXPECT_FALSE(spoken);
            EXPECT_TRUE(audio.OneShots().isEmpty());
            EXPECT_EQ(log.Lines().size(), 1);
            EXPECT_FALSE(speaker.Speak(QStringLiteral("das Haus")));
            // The second word fails as well but adds no line, so a missing module is not reported
            // once per word.
            EXPECT_EQ(log.Lines().size(), 1);
        } else if (spoken) { // (false where eSpeak NG's German voice is not installed)
            EXPECT_EQ(audio.OneShots(), QStringList{speaker.CachedFile(QStringLiteral("die Zeitung"))});
        }
    }
    // The path is static state that outlasts this test, so the missing one must not stay set for
    // later tests.
    gv::SoundModule::SetPathForTests(QString());
}

TEST(WordSpeaker, TheFilesGoWithTheSpeaker)
{
    gv::RecordingAudio audio;
    gv::ScopedAudio use(&audio);
    int renders = 0;
    QString file;
    {
        gv::WordSpeaker speaker(std::make_unique<CountingSynth>(&renders));
        ASSERT_TRUE(speaker.Speak(QStringLiteral("der Tisch")));
        // The path is fetched while the speaker lives and kept outside its scope, so it can still
        // be checked after the destructor has run.
        file = speaker.CachedFile(QStringLiteral("der Tisch"));
        EXPECT_TRUE(QFile::exists(file));
    }
    EXPECT_FALSE(QFile::exists(file));
}

// The sound module's voice, loaded as the app loads it.
TEST(ModuleVoice, SpeaksGermanWithTheInstalledVoice)
{
    gv::SoundModule::SetPathForTests(QString());
    const gv::SoundBackend* backend = gv::SoundModule::Backend();
    ASSERT_NE(backend, nullptr) << "no sound module at " << gv::SoundModule::Path().toStdString();
    QString why;
    // The caller owns the synth that makeSpeech returns. A null result skips the test, whereas a
    // missing module has already failed it above.
    const std::unique_ptr<gv::SpeechSynth> voice(backend->makeSpeech(&why));
    if (!voice)
        GTEST_SKIP() << "eSpeak NG's German voice is not installed: " << why.toStdString();
    gv::SpeechSynth& synth = *voice;
    const QByteArray samples = synth.Render(QStringLiteral("die Zeitung"));
    // Two bytes per sample on one channel: at 16000 Hz, 32000 bytes would last one second. The
    // bounds are wide because the length depends on the installed voice.
    const double seconds = double(samples.size()) / 2.0 / synth.SampleRate();
    EXPECT_GT(seconds, 0.3);
    EXPECT_LT(seconds, 4.0);
    // Markup is read as text, never as speech commands.
    EXPECT_FALSE(synth.Render(QStringLiteral("<speak>das Haus</speak>")).isEmpty());
}

} // namespace

// --- The card's speaker control and the key P in a round ---

#include "quiz_support.h"

namespace {

class SpeakInRound : public gv::test::QuizRound {
protected:
    void SetUp() override
    {
        QuizRound::SetUp();
        // Keeps the speaker that was in use so that TearDown can put it back.
        previous = gv::SpeakControl::ReplaceSpeaker(&speaker);
    }
    void TearDown() override
    {
        // The replacement is a member of this fixture, so it must be swapped out before the
        // fixture is destroyed, or the control would keep a dangling pointer.
        gv::SpeakControl::ReplaceSpeaker(previous);
        QuizRound::TearDown();
    }
    int renders = 0;
    // Declared after renders, so the counter is initialised first and outlives the synth that
    // holds its address.
    gv::WordSpeaker speaker{std::make_unique<CountingSynth>(&renders)};
    gv::WordSpeaker* previous = nullptr;
};

TEST_F(SpeakInRound, PSaysTheWordOnlyOnceTheCardShowsTheAnswer)
{
    Play(106);
    // The gender indexes the article list, so it must be 0 to 2; with 1 the text starts with "die
    // ".
    const QString expected = QStringList{"der", "die", "das"}[game->currentWord.genus] + QLatin1Char(' ') +
                             game->currentWord.nominativSingular;
    EXPECT_EQ(game->Card()->Speak()->Text(), expected);
    // Before the answer the article would give it away.
    sound.Clear();
    // False means the key was not handled. The text is already set at this point, so it is the
    // unanswered card that holds the speech back.
    EXPECT_FALSE(game->HandleKey(Qt::Key_P, Qt::NoModifier));
    EXPECT_TRUE(sound.OneShots().isEmpty());
    ASSERT_TRUE(TapRight());
    // Drops whatever was played while answering, leaving only the spoken word to compare.
    sound.Clear();
    EXPECT_TRUE(game->HandleKey(Qt::Key_P, Qt::NoModifier));
    EXPECT_EQ(sound.OneShots(), QStringList{speaker.CachedFile(expected)});
    EXPECT_EQ(renders, 1);
}

TEST(SpeakControl, SaysTheArticleWithTheNounAndNothingWithoutANoun)
{
    gv::SpeakControl control;
    control.SetWord(1, QStringLiteral(" Zeitung "));
    EXPECT_EQ(control.Text(), QStringLiteral("die Zeitung"));
    EXPECT_TRUE(control.Button()->Interactable());
    // An empty noun with a valid gender, then a gender just above and one just below the range.
    // The control still holds "die Zeitung" when the loop starts, so the first row also proves
    // that the old text is cleared.
    for (auto [genus, noun] : std::vector<std::pair<int, QString>>{{1, QString()}, {3, QStringLiteral("Haus")}, {-1, QStringLiteral("Haus")}}) {
        control.SetWord(genus, noun);
        EXPECT_TRUE(control.Text().isEmpty());
        EXPECT_FALSE(control.Button()->Interactable());
        EXPECT_FALSE(control.Speak());
    }
}

} // namespace
