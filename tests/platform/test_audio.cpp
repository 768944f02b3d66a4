/*
 * Checks the shipped sound clips as files, then the players that turn clip names into sound.
 * Requests go through DeviceAudio, which resolves the clip, multiplies the master volume with the
 * effect or loop volume and passes the result to an output created on demand. The tests swap that
 * output for a recording one, a null one or a module that will not load, and compare the calls and
 * log lines that follow. Data path, log switch and module path are process-wide, so the order of
 * setting and resetting them matters.
 */
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/soundmodule.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

QString shippedSounds() { return qEnvironmentVariable("GENUVO_TEST_SOURCE_DIR") + "/data"; }

// Points the packaged data path at the source tree, because clips are looked up in its sounds
// folder, and keeps expected log lines off stderr. Both settings outlive a single test, so
// TearDown puts them back.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gv::Files::SetPackagedDataPath(shippedSounds());
        gv::Log::SetStderrEnabled(false);
    }
    void TearDown() override
    {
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
        // 44 bytes is the header length with a 16-byte format chunk; this check keeps the fixed
        // offsets read below inside the buffer.
        ASSERT_GE(wav.size(), 44);
        EXPECT_EQ(wav.left(4), "RIFF");
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
        EXPECT_EQ(u16(20), 1);      // PCM
        EXPECT_EQ(u16(22), 1);      // mono
        EXPECT_EQ(u32(24), 44100u); // sample rate
        EXPECT_EQ(u16(34), 16);     // bits
        // The size at offset 40 means something only when the data chunk directly follows the
        // format chunk, so the test stops here otherwise.
        ASSERT_EQ(wav.mid(36, 4), "data");
        const quint32 bytes = u32(40);
        // Samples must fill the rest of the file exactly, with no trailing chunks. It also keeps
        // the peak loop from reading past the end.
        ASSERT_EQ(qsizetype(bytes) + 44, wav.size());
        // Two bytes per mono sample: 88200 bytes would be one second.
        const double seconds = bytes / 2.0 / 44100.0;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 2.0);
        int peak = 0;
        // Samples are widened to int before abs, so -32768 becomes 32768 and counts as clipped
        // instead of overflowing.
        for (quint32 i = 0; i < bytes / 2; ++i)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * i))));
        EXPECT_GT(peak, 5000);   // audible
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
    // An absolute path to a file that does not exist stays unresolved; it does not fall back to
    // the shipped clip of the same name.
    EXPECT_TRUE(gv::Audio::ClipPath("/nowhere/right.wav").isEmpty());
}

TEST_F(AudioTest, SilentPlayerAnswersWithoutADeviceAndNeverLoadsTheModule)
{
    gv::SoundModule::SetPathForTests(QString());
    // The capture must exist before the player, since the line is expected as soon as the
    // constructor has run.
    gv::LogCapture log;
    gv::DeviceAudio audio(gv::DeviceAudio::Device::Silent);
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_TRUE(log.Contains("Sound is off"));
    // Odd rounds ask for a real clip, even rounds for an unknown one; neither may block or fail
    // without a device.
    for (int i = 0; i < 200; ++i)
        audio.PlayOneShot(i % 2 ? "right" : "missing");
    EXPECT_FALSE(audio.LoopPlaying());
    audio.PlayLoop("xp-loop");
    EXPECT_TRUE(audio.LoopPlaying()); // what was asked, not what a device reports
    audio.StopLoop();
    EXPECT_FALSE(audio.LoopPlaying());
    audio.Prepare();
    // Checked last, so that one-shots, the loop and Prepare are all shown to leave the module
    // alone.
    EXPECT_FALSE(gv::SoundModule::Tried());
}

// With the real module and whatever device this machine has (often none), playing is immediate
// and safe.
TEST_F(AudioTest, DetectedPlayerPlaysOverlappingClipsAndMissingClipsLogOnce)
{
    gv::SoundModule::SetPathForTests(QString());
    gv::LogCapture log;
    gv::DeviceAudio audio;
    EXPECT_FALSE(gv::SoundModule::Tried()); // made, but nothing played yet
    for (int i = 0; i < 12; ++i)
        audio.PlayOneShot("click");
    EXPECT_TRUE(gv::SoundModule::Tried());
    ASSERT_NE(gv::SoundModule::Backend(), nullptr) << gv::SoundModule::Path().toStdString();
    EXPECT_TRUE(log.Contains("sound: module loaded from " + gv::SoundModule::Path()));
    audio.PlayOneShot("missing");
    audio.PlayOneShot("missing");
    audio.PlayLoop("xp-loop");
    EXPECT_TRUE(audio.LoopPlaying());
    audio.PlayLoop("crown"); // replaces the loop
    EXPECT_TRUE(audio.LoopPlaying());
    audio.StopLoop();
    EXPECT_FALSE(audio.LoopPlaying());
    // The log depends on the machine: with a device, two requests for the missing clip give one
    // line; without one, only the line about the missing device is expected.
    if (audio.HasDevice()) {
        EXPECT_EQ(log.Lines().count("Sound clip not found: missing"), 1);
    } else {
        EXPECT_TRUE(log.Contains("No audio output device: sound is off"));
    }
}

TEST_F(AudioTest, VolumesAreClampedIntoZeroToOne)
{
    struct Case { float in, out; };
    // NaN needs its own case: it compares false with both bounds, so a plain clamp would let it
    // through. It has to end as 0.
    const Case cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {1.0f, 1.0f}};
    gv::DeviceAudio device(gv::DeviceAudio::Device::Silent);
    gv::RecordingAudio rec;
    // The casts give both list entries the same type, so one loop can hold the two implementations
    // to the same rule.
    for (gv::Audio* a : {static_cast<gv::Audio*>(&device), static_cast<gv::Audio*>(&rec)}) {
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

// The device side as the module would be: records what it is asked, with or without a device.
class RecordingOutput : public gv::SoundOutput {
public:
    struct Call {
        QString what;
        QString file; // the file name only
        float volume;
    };
    // The list is borrowed, not owned, and must outlive this output.
    RecordingOutput(QList<Call>* calls, bool device) : calls_(calls), device_(device) {}
    bool HasDevice() const override { return device_; }
    void PlayOneShot(const QString& path, float volume) override { add("one-shot", path, volume); }
    void SetOneShotVolume(float volume) override { add("one-shot volume", {}, volume); }
    void PlayLoop(const QString& path, float volume) override { add("loop", path, volume); }
    void StopLoop() override { add("stop loop", {}, 0.0f); }
    void SetLoopVolume(float volume) override { add("loop volume", {}, volume); }

private:
    void add(const char* what, const QString& path, float volume)
    {
        // Keeps only the part after the last slash, so expectations do not depend on the source
        // folder. An empty path stays empty.
        calls_->append({QString::fromLatin1(what), path.section('/', -1), volume});
    }
    QList<Call>* calls_;
    bool device_;
};

// Supplies DeviceAudio with a maker and counts how often it runs. The calls are kept here rather
// than in the output, which belongs to the player. The maker captures this object's address, so
// declare it before the player and do not move it.
struct LazyOutput {
    QList<RecordingOutput::Call> calls;
    int made = 0;
    gv::DeviceAudio::OutputMaker Maker(bool device)
    {
        return [this, device] {
            ++made;
            return std::unique_ptr<gv::SoundOutput>(new RecordingOutput(&calls, device));
        };
    }
};

// The output is made on the first sound, once; the volumes set before it are the ones the first
// sound plays at, and later changes reach the made output.
TEST_F(AudioTest, OutputIsMadeOnTheFirstSoundWithTheVolumesSetBefore)
{
    LazyOutput lazy;
    gv::DeviceAudio audio(lazy.Maker(true));
    audio.SetMasterVolume(0.5f);
    audio.SetEffectVolume(0.8f);
    audio.SetLoopVolume(0.4f);
    // Stopping a loop that never started must not create the output either.
    audio.StopLoop();
    EXPECT_EQ(lazy.made, 0);
    EXPECT_FALSE(audio.OutputMade());

    audio.PlayOneShot("right");
    EXPECT_EQ(lazy.made, 1);
    EXPECT_TRUE(audio.HasDevice());
    ASSERT_FALSE(lazy.calls.isEmpty());
    // The last call is taken because volume settings may reach the new output before the sound.
    // Its volume is 0.5 * 0.8 = 0.4.
    const RecordingOutput::Call first = lazy.calls.constLast();
    EXPECT_EQ(first.what, "one-shot");
    EXPECT_EQ(first.file, "right.wav");
    EXPECT_FLOAT_EQ(first.volume, 0.4f);

    lazy.calls.clear();
    audio.SetEffectVolume(0.5f);
    audio.PlayLoop("xp-loop");
    audio.SetMasterVolume(1.0f);
    audio.PlayOneShot("wrong");
    EXPECT_EQ(lazy.made, 1);
    struct Expected { const char* what; const char* file; float volume; };
    // Effect volume: 0.5 * 0.5 = 0.25. Starting a loop first stops the old one, then plays at 0.5
    // * 0.4 = 0.2. Raising master to 1 resends both products, 0.5 and 0.4, and the last one-shot
    // uses 0.5.
    const Expected expected[] = {
        {"one-shot volume", "", 0.25f}, {"stop loop", "", 0.0f}, {"loop", "xp-loop.wav", 0.2f},
        {"one-shot volume", "", 0.5f},  {"loop volume", "", 0.4f}, {"one-shot", "wrong.wav", 0.5f}};
    // The exact count rules out extra calls and keeps the indexing below in range.
    ASSERT_EQ(lazy.calls.size(), qsizetype(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lazy.calls[qsizetype(i)].what, expected[i].what);
        EXPECT_EQ(lazy.calls[qsizetype(i)].file, expected[i].file);
        EXPECT_FLOAT_EQ(lazy.calls[qsizetype(i)].volume, expected[i].volume);
    }
}

TEST_F(AudioTest, PrepareMakesTheOutputAheadOfTheFirstSound)
{
    LazyOutput lazy;
    gv::DeviceAudio audio(lazy.Maker(true));
    audio.SetEffectVolume(0.6f);
    audio.Prepare();
    EXPECT_EQ(lazy.made, 1);
    for (const RecordingOutput::Call& call : lazy.calls)
        EXPECT_NE(call.what, "one-shot"); // nothing played
    audio.Prepare();
    audio.PlayOneShot("click");
    EXPECT_EQ(lazy.made, 1);
    EXPECT_EQ(lazy.calls.constLast().what, "one-shot");
    // Master was never set, so 0.6 also shows that it starts at 1.
    EXPECT_FLOAT_EQ(lazy.calls.constLast().volume, 0.6f);
}

// No device, or no output at all (the module could not be loaded): silent, the loop state is
// still what was asked, and the device is never asked to play.
TEST_F(AudioTest, WithoutADeviceOrOutputNothingPlays)
{
    struct Case { const char* name; bool output; bool device; const char* line; };
    // The first case has an output that reports no device; in the second the maker returns null,
    // and then the player itself must log nothing.
    const Case cases[] = {{"no device", true, false, "No audio output device: sound is off"},
                          {"no output", false, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gv::LogCapture log;
        LazyOutput lazy;
        gv::DeviceAudio audio(c.output ? lazy.Maker(c.device)
                                       : gv::DeviceAudio::OutputMaker([] { return std::unique_ptr<gv::SoundOutput>(); }));
        audio.PlayOneShot("right");
        audio.PlayLoop("xp-loop");
        audio.SetMasterVolume(0.3f);
        // True even when the maker returned null: it says that making was attempted, not that an
        // output exists.
        EXPECT_TRUE(audio.OutputMade());
        EXPECT_FALSE(audio.HasDevice());
        EXPECT_TRUE(audio.LoopPlaying());
        // Not even volume or stop calls may reach an output without a device.
        EXPECT_TRUE(lazy.calls.isEmpty());
        if (c.line)
            EXPECT_EQ(log.Lines().count(c.line), 1);
        else
            EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join('\n').toStdString();
    }
}

// A module that cannot be used leaves the app silent with one English line, however often sounds
// are asked for.
TEST_F(AudioTest, ModuleThatCannotBeLoadedLeavesTheAppSilentWithOneLogLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notALibrary = dir.filePath("genuvo_sound.so");
    {
        // The inner block closes the file, so its text is written out before the loader opens it.
        QFile f(notALibrary);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a library\n");
    }
    struct Case { const char* name; QString path; const char* says; };
    const Case cases[] = {{"missing", dir.filePath("nowhere/genuvo_sound.so"), "could not be loaded, sound is off"},
                          {"not a library", notALibrary, "could not be loaded, sound is off"},
                          // a real library without the module's entry
                          {"another library", "libz.so.1", "is not a sound module of this version, sound is off"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a new load attempt; a remembered failure from the previous path would
        // leave this case without its log line.
        gv::SoundModule::SetPathForTests(c.path);
        gv::LogCapture log;
        gv::DeviceAudio audio;
        for (int i = 0; i < 5; ++i) {
            audio.PlayOneShot("right");
            audio.PlayLoop("xp-loop");
        }
        EXPECT_EQ(gv::SoundModule::Backend(), nullptr);
        EXPECT_TRUE(gv::SoundModule::Tried());
        EXPECT_FALSE(audio.HasDevice());
        // Ten requests, one line: a failed load is not tried or reported again for each sound.
        ASSERT_EQ(log.Lines().size(), 1) << log.Lines().join('\n').toStdString();
        EXPECT_TRUE(log.Lines().constFirst().contains(c.says)) << log.Lines().constFirst().toStdString();
        EXPECT_TRUE(log.Lines().constFirst().startsWith("sound: "));
    }
    // Back to the default path, so later tests do not inherit the unusable one.
    gv::SoundModule::SetPathForTests(QString());
}

TEST(RecordingAudio, ListsWhatWasPlayedWithItsEffectiveVolume)
{
    gv::RecordingAudio rec;
    // Makes the recorder the player that Audio::Get() returns, so it has to come before that call.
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
    // Three one-shots, one loop start and one loop stop; volume changes are not events.
    ASSERT_EQ(rec.Events().size(), 5);
    EXPECT_FLOAT_EQ(rec.Events()[0].effectiveVolume, 0.4f);
    EXPECT_EQ(rec.Events()[2].kind, gv::RecordingAudio::Event::LoopStart);
    EXPECT_FLOAT_EQ(rec.Events()[2].effectiveVolume, 0.2f);
    EXPECT_EQ(rec.Events()[4].kind, gv::RecordingAudio::Event::LoopStop);
    // StopLoop takes no name, so the recorder has to remember which loop was running.
    EXPECT_EQ(rec.Events()[4].clip, "xp-loop");
    EXPECT_FALSE(rec.LoopPlaying());
}

} // namespace
