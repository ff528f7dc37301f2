/*
 * Exercises the audio code against real files and a real OpenAL device: loading clips, choosing a
 * backend, and playing sources. Clips come from the game's built sound folder, from WAV files
 * written into a temporary folder, or straight from sample vectors. The OpenAL tests rely on the
 * driver setting made during static initialisation and are skipped if no device opens. There
 * playback runs in real time, so clips are made long enough not to end during a test, while the
 * frame loop test uses a virtual clock and can expect exact times.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/device/Console.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"

namespace engine::audio {
namespace {

namespace fs = std::filesystem;
using device::ConsoleKind;
using device::ScopedConsoleCapture;

// OpenAL Soft's own output-less driver gives a real device on any machine, sound card or not. It
// reads the setting at its first call, so this must run before any test touches OpenAL.
const bool kNullDriverChosen = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

// Owns a fresh directory for one test and deletes it with its contents at the end of the scope.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "qf-audio-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs a writable buffer, and the path is taken
        // only after that. On failure the path stays empty.
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code is used so that a failed clean-up does not throw out of
        // the destructor.
        fs::remove_all(_path, ignored);
    }
    const fs::path& Path() const { return _path; }

  private:
    fs::path _path;
};

bool WriteWav(const fs::path& path, int channels, int frames) {
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    // Samples are interleaved, so the buffer holds frames × channels values. They are nonzero so
    // that a reader can tell them from silence.
    std::vector<short> samples(static_cast<std::size_t>(frames * channels), 1000);
    // This call counts in frames, not single samples; passing the vector's size would read past
    // its end for more than one channel.
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
    return true;
}

TEST(AudioClipTest, TheBuildMadeEveryClipTheGameUses) {
    for (const char* name :
         {"ui_click", "player_shoot", "enemy_shoot", "enemy_die_1", "enemy_die_2", "enemy_die_3",
          "character_hit_1", "character_hit_2", "shells_1", "shells_2", "footsteps_loop", "music_loop"}) {
        auto clip = AudioClip::Load(ClipFolder() / (std::string(name) + ".wav"));
        ASSERT_NE(clip, nullptr) << name << " in " << ClipFolder();
        // A clip is named after its file without the extension.
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->Channels(), 1) << name;
        EXPECT_GT(clip->Length(), 0.01f) << name;
        EXPECT_LT(clip->Length(), 10.0f) << name;
    }
}

TEST(AudioClipTest, ReadsWhatItWasGiven) {
    TempFolder folder;
    ASSERT_TRUE(WriteWav(folder.Path() / "stereo.wav", 2, 400));
    auto clip = AudioClip::Load(folder.Path() / "stereo.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->FrameCount(), 400u);
    // 400 frames at 8000 a second last 0.05 seconds; the two channels do not double the length.
    EXPECT_FLOAT_EQ(clip->Length(), 0.05f);
    // Index 1 is the second channel of the first frame.
    EXPECT_EQ(clip->Samples().at(1), 1000);
}

TEST(AudioClipTest, FilesItCannotPlayAreReportedAndGiveNull) {
    TempFolder folder;
    // A well-formed file whose six channels are the only reason to refuse it.
    ASSERT_TRUE(WriteWav(folder.Path() / "surround.wav", 6, 100));
    {
        std::FILE* junk = std::fopen((folder.Path() / "junk.wav").c_str(), "w");
        ASSERT_NE(junk, nullptr);
        std::fputs("not a sound", junk);
        // Closing flushes the text to disk before Load opens the file.
        std::fclose(junk);
    }
    for (const char* name : {"missing.wav", "surround.wav", "junk.wav"}) {
        // A new capture for each file, so an error about an earlier one cannot satisfy the check.
        ScopedConsoleCapture console;
        EXPECT_EQ(AudioClip::Load(folder.Path() / name), nullptr) << name;
        EXPECT_TRUE(console.Contains(ConsoleKind::Error, {name})) << name;
    }
}

TEST(AudioClipTest, RejectsImpossibleShapes) {
    // The three bad shapes are a sample rate of 0, three channels, and three samples that do not
    // divide into stereo frames.
    EXPECT_THROW(AudioClip("x", 0, 1, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("x", 8000, 3, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("x", 8000, 2, std::vector<std::int16_t>(3)), std::invalid_argument);
}

TEST(AudioSystemTest, HeadlessNeverOpensADevice) {
    auto system = AudioSystem::Create({.headless = true});
    EXPECT_TRUE(system->IsNull());
    EXPECT_EQ(system->Backend()->Name(), "null");
}

TEST(AudioSystemTest, ADeviceThatDoesNotOpenFallsBackToTheNullBackendAndSaysSo) {
    ASSERT_TRUE(kNullDriverChosen);
    ScopedConsoleCapture console;
    // The driver itself would open, so it is the unknown device name that forces the fallback.
    auto system = AudioSystem::Create({.headless = false, .deviceName = "No Such Device"});
    EXPECT_TRUE(system->IsNull());
    EXPECT_TRUE(console.Contains(ConsoleKind::Warning, {"No sound device"}));
}

TEST(AudioSystemTest, CurrentIsTheInstalledSystemOrAFallback) {
    AudioSystem& fallback = AudioSystem::Current();
    EXPECT_TRUE(fallback.IsNull());
    auto system = AudioSystem::Create({.headless = true});
    {
        AudioSystem::CurrentGuard guard(*system);
        EXPECT_EQ(&AudioSystem::Current(), system.get());
    }
    // Compares addresses: once the guard ends, the very same fallback object is current again.
    EXPECT_EQ(&AudioSystem::Current(), &fallback);
}

TEST(AudioSystemTest, AnAttachedSystemMovesWithTheFramesRealTime) {
    // The clock advances half a second per frame, so four frames make 2 seconds. The clip lasts
    // 1000 / 100 = 10 seconds and cannot end within the eight frames run here.
    loop::FrameLoop loop({std::make_shared<loop::VirtualClock>(0.5)});
    loop::FrameLoop::CurrentGuard current(loop);
    auto backend = std::make_shared<NullAudioBackend>();
    AudioSystem system(backend);
    auto source = system.CreateSource();
    source->SetClip(std::make_shared<AudioClip>("song", 100, 1, std::vector<std::int16_t>(1000)));
    source->Play();

    auto attachment = system.AttachTo(loop);
    loop.Run(4);
    EXPECT_FLOAT_EQ(source->Time(), 2.0f);
    // After Dispose the loop no longer drives the system, so four more frames leave the time at 2
    // seconds.
    attachment->Dispose();
    loop.Run(4);
    EXPECT_FLOAT_EQ(source->Time(), 2.0f);
}

std::shared_ptr<const AudioClip> Tone(float seconds) {
    // Silent mono samples; 5 seconds come to 110250 of them.
    return std::make_shared<AudioClip>(
        "tone", 22050, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 22050), 0));
}

class OpenAlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kNullDriverChosen);
        _backend = OpenAlBackend::TryOpen();
        // Skips rather than fails, since a machine without a usable OpenAL device says nothing
        // about the backend.
        if (!_backend) GTEST_SKIP() << "OpenAL opened no device, not even its null driver";
    }

    std::shared_ptr<OpenAlBackend> _backend;
};

TEST_F(OpenAlBackendTest, SourcesPlayPauseResumeAndStop) {
    AudioSource source(_backend);
    source.SetClip(Tone(30.0f));
    source.SetLoop(true);
    source.SetPitch(1.25f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());

    source.Pause();
    EXPECT_TRUE(source.IsPaused());
    const float pausedAt = source.Time();
    // Real time has to pass here: the device plays on its own, without Update, so a pause that did
    // not hold would show as a later time.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(source.Time(), pausedAt) << "a paused source keeps its place";

    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GE(source.Time(), pausedAt) << "Play after Pause resumes rather than restarting";

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.IsPaused());
}

TEST_F(OpenAlBackendTest, OneShotsOverlapOnOneSourceAndStopWithIt) {
    AudioSource source(_backend);
    auto shot = Tone(5.0f);
    source.PlayOneShot(shot);
    source.PlayOneShot(shot, 0.5f);
    source.PlayOneShot(shot);
    EXPECT_EQ(source.ActiveOneShots(), 3);

    source.Pause();
    EXPECT_EQ(source.ActiveOneShots(), 3) << "paused one-shots still count";
    source.Stop();
    EXPECT_EQ(source.ActiveOneShots(), 0);
    // Sweeps once after the one-shots were stopped, to show that the update copes with voices that
    // ended early.
    _backend->Update(0.0f);
}

TEST_F(OpenAlBackendTest, AClipChangeStopsTheOldClip) {
    AudioSource source(_backend);
    source.SetClip(Tone(5.0f));
    source.Play();
    // A second call to Tone makes a different clip of equal length, so this is a real change of
    // clip and must end playback.
    source.SetClip(Tone(5.0f));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The first clip is gone now; a frame's sweep must not trip over its buffer.
    _backend->Update(0.0f);
    EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
}  // namespace engine::audio
