/*
 * Checks that the shipped sound clips are well-formed, that clip names resolve to file paths, and
 * that the players keep their loop state, log lines and volumes in order. The fixture points the
 * process-wide packaged data path at the source tree, so it must be set before a clip is looked
 * up. Tests of the real player use either a forced silent device or whatever the machine offers,
 * and read results from player state and captured log lines. The recording player replaces the
 * global one for a scope and lists calls as events instead of sounding them.
 */
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/log.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QString shippedSounds() { return qEnvironmentVariable("GENUVO_TEST_SOURCE_DIR") + "/data"; }

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gv::Files::SetPackagedDataPath(shippedSounds());
        gv::Log::SetStderrEnabled(false);
    }
    void TearDown() override
    {
        // Both settings are static and outlive the fixture, so they are put back for tests that
        // run later in the same process.
        gv::Files::SetPackagedDataPath(QString());
        gv::Log::SetStderrEnabled(true);
    }
};

// The clips the app uses by name.
const char* const kClips[] = {"click", "forward", "backward", "toggle-on", "toggle-off", "confirm",
                              "right", "wrong", "level-up", "crown", "achievement", "win", "lose",
                              "add", "delete", "heart", "xp-loop"};

// Each shipped clip is a PCM WAV that QSoundEffect can play: 16-bit, mono, 44.1 kHz, short,
// audible and not clipped.
TEST_F(AudioTest, ShippedClipsAreShortAudiblePcmWavs)
{
    for (const char* name : kClips) {
        SCOPED_TRACE(name);
        const QString path = gv::Audio::ClipPath(name);
        ASSERT_FALSE(path.isEmpty());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray wav = f.readAll();
        // The fixed offsets read below, up to the length at byte 40, lie inside these 44 header
        // bytes.
        ASSERT_GE(wav.size(), 44);
        EXPECT_EQ(wav.left(4), "RIFF");
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
        EXPECT_EQ(u16(20), 1);      // PCM
        EXPECT_EQ(u16(22), 1);      // mono
        EXPECT_EQ(u32(24), 44100u); // sample rate
        EXPECT_EQ(u16(34), 16);     // bits
        ASSERT_EQ(wav.mid(36, 4), "data");
        const quint32 bytes = u32(40);
        // The data chunk must end exactly at the end of the file, which also keeps the sample loop
        // below inside the buffer.
        ASSERT_EQ(qsizetype(bytes) + 44, wav.size());
        // Two bytes per mono sample: 88200 bytes last one second, so the limits below admit clips
        // of about 2.6 kB to 176 kB.
        const double seconds = bytes / 2.0 / 44100.0;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 2.0);
        int peak = 0;
        for (quint32 i = 0; i < bytes / 2; ++i)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * i))));
        EXPECT_GT(peak, 5000);   // audible
        // Samples are widened to int before abs, so -32768 becomes 32768 and fails here just as
        // 32767 does.
        EXPECT_LT(peak, 32767);  // not clipped
    }
}

TEST_F(AudioTest, ClipNamesResolveWithOrWithoutExtension)
{
    const QString right = gv::Audio::ClipPath("right");
    EXPECT_TRUE(right.endsWith("/sounds/right.wav")) << right.toStdString();
    EXPECT_EQ(gv::Audio::ClipPath("right.wav"), right);
    EXPECT_EQ(gv::Audio::ClipPath(right), right); // a path is taken as it is
    EXPECT_TRUE(gv::Audio::ClipPath("no-such-clip").isEmpty());
    EXPECT_TRUE(gv::Audio::ClipPath("").isEmpty());
    EXPECT_TRUE(gv::Audio::ClipPath("/nowhere/right.wav").isEmpty());
}

TEST_F(AudioTest, SilentPlayerAnswersWithoutADeviceAndNeverWaits)
{
    // The capture must exist before the player, because the message is logged during construction.
    gv::LogCapture log;
    gv::QtAudio audio(gv::QtAudio::Device::Silent);
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_TRUE(log.Contains("Sound is off"));
    for (int i = 0; i < 200; ++i)
        audio.PlayOneShot(i % 2 ? "right" : "missing");
    // One-shots, found or missing, do not count as a loop.
    EXPECT_FALSE(audio.LoopPlaying());
    audio.PlayLoop("xp-loop");
    EXPECT_TRUE(audio.LoopPlaying()); // what was asked, not what a device reports
    audio.StopLoop();
    EXPECT_FALSE(audio.LoopPlaying());
}

// With whatever device this machine has (often none), playing is immediate and safe.
TEST_F(AudioTest, DetectedPlayerPlaysOverlappingClipsAndMissingClipsLogOnce)
{
    gv::LogCapture log;
    gv::QtAudio audio;
    // Three times as many starts as a clip has voices, so voices have to be reused while earlier
    // plays may still sound.
    for (int i = 0; i < 3 * gv::QtAudio::kVoicesPerClip; ++i)
        audio.PlayOneShot("click");
    audio.PlayOneShot("missing");
    audio.PlayOneShot("missing");
    audio.PlayLoop("xp-loop");
    EXPECT_TRUE(audio.LoopPlaying());
    audio.PlayLoop("crown"); // replaces the loop
    EXPECT_TRUE(audio.LoopPlaying());
    audio.StopLoop();
    EXPECT_FALSE(audio.LoopPlaying());
    // The missing clip is checked only with a device; without one the log must instead say why
    // there is no sound.
    if (audio.HasDevice()) {
        EXPECT_EQ(log.Lines().count("Sound clip not found: missing"), 1);
    } else {
        EXPECT_TRUE(log.Contains("No audio output device: sound is off"));
    }
}

TEST_F(AudioTest, VolumesAreClampedIntoZeroToOne)
{
    struct Case { float in, out; };
    // NaN compares false with both limits, so a plain clamp would let it through; it has to end up
    // as 0.
    const Case cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {1.0f, 1.0f}};
    gv::QtAudio qt(gv::QtAudio::Device::Silent);
    gv::RecordingAudio rec;
    for (gv::Audio* a : {static_cast<gv::Audio*>(&qt), static_cast<gv::Audio*>(&rec)}) {
        for (const Case& c : cases) {
            a->SetMasterVolume(c.in);
            EXPECT_EQ(a->MasterVolume(), c.out);
            a->SetEffectVolume(c.in);
            EXPECT_EQ(a->EffectVolume(), c.out);
            a->SetLoopVolume(c.in);
            EXPECT_EQ(a->LoopVolume(), c.out);
        }
    }
}

TEST(RecordingAudio, ListsWhatWasPlayedWithItsEffectiveVolume)
{
    gv::RecordingAudio rec;
    // Declared after the recorder, so it is destroyed first and the global player stops pointing
    // at it in time.
    gv::ScopedAudio use(&rec);
    gv::Audio& audio = gv::Audio::Get();
    audio.SetMasterVolume(0.5f);
    audio.SetEffectVolume(0.8f);
    audio.SetLoopVolume(0.4f);
    audio.PlayOneShot("right");
    audio.PlayOneShot("right");
    audio.PlayLoop("xp-loop");
    audio.PlayOneShot("level-up");
    audio.StopLoop();

    EXPECT_EQ(rec.OneShots(), (QStringList{"right", "right", "level-up"}));
    ASSERT_EQ(rec.Events().size(), 5);
    // Effective volume is master times channel: 0.5 * 0.8 = 0.4 for one-shots and 0.5 * 0.4 = 0.2
    // for the loop.
    EXPECT_FLOAT_EQ(rec.Events()[0].effectiveVolume, 0.4f);
    EXPECT_EQ(rec.Events()[2].kind, gv::RecordingAudio::Event::LoopStart);
    EXPECT_FLOAT_EQ(rec.Events()[2].effectiveVolume, 0.2f);
    EXPECT_EQ(rec.Events()[4].kind, gv::RecordingAudio::Event::LoopStop);
    // StopLoop takes no name, so the recorder has to remember which clip was looping.
    EXPECT_EQ(rec.Events()[4].clip, "xp-loop");
    EXPECT_FALSE(rec.LoopPlaying());
}

} // namespace
