/*
 * Tests the audio service against a real player, mixer and preference store on a backend that
 * makes no sound. Switches and muting are checked at the mixer's parameters and at the gain of the
 * voices, effects and footsteps through the calls the backend has recorded. Time moves when a test
 * calls Update on the backend, so playing positions are exact. The service built by the fixture is
 * not initialised: a test that needs the stored switches applied or the music started calls
 * Initialize itself.
 */
#include "game/services/audio/AudioService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/device/Console.h"
#include "engine/device/PreferenceStore.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/services/audio/AudioConfig.h"
#include "tests/game/services/audio/AudioTestWorld.h"

namespace qf {
namespace {

using engine::audio::AudioCall;
using engine::device::ConsoleKind;
using engine::device::ScopedConsoleCapture;
using testing::AudioTestWorld;
using testing::TestClip;

// The leading colons are needed, because inside qf the plain name testing means qf::testing, where
// the shared audio world lives.
class AudioServiceTest : public ::testing::Test {
  protected:
    // The settings are chosen for their edge cases: three clips to test clamping, an empty list
    // for Shells, and a second PlayerShoot entry that must lose to the first. CharacterHit has no
    // entry at all, and TypesWithoutSettingsPlayNothing relies on that.
    std::shared_ptr<AudioConfig> MakeConfig() const {
        return std::make_shared<AudioConfig>(
            _world.Mixer, std::vector<SfxClipSettings>{
                              {SfxClipType::EnemyDie,
                               0.8f,
                               {TestClip("die_1", 0.5f), TestClip("die_2", 0.5f), TestClip("die_3", 0.5f)}},
                              {SfxClipType::PlayerShoot, 0.5f, {TestClip("shot", 0.2f)}},
                              {SfxClipType::Shells, 1.0f, {}},
                              {SfxClipType::PlayerShoot, 0.1f, {TestClip("not_this_shot", 0.2f)}},
                          });
    }

    // Accepts a null player as well, so a test can run the service with nothing to play on.
    std::unique_ptr<AudioService> MakeService(std::shared_ptr<IAudioPlayer> player) {
        return std::make_unique<AudioService>(std::move(player), _config, _world.Preferences);
    }

    // Throws if the parameter is not exposed, so a misspelt name can't pass for a level.
    float Level(const char* parameter) const { return _world.Mixer->GetFloat(parameter).value(); }

    // Gives the names in the order of the calls, so a test can compare a whole sequence at once.
    std::vector<std::string> OneShotClips() const {
        std::vector<std::string> clips;
        for (const auto& call : _world.Backend->CallsOf(AudioCall::PlayOneShot)) clips.push_back(call.Clip);
        return clips;
    }

    // The order of these three is fixed: the config takes the world's mixer, and the service takes
    // the config, the player and the preferences. Destruction runs the other way, so the service
    // goes before the player it points to.
    AudioTestWorld _world;
    std::shared_ptr<AudioConfig> _config = MakeConfig();
    std::unique_ptr<AudioService> _service = MakeService(_world.PlayerView());
};

// Goes through all four combinations of the two switches, to show that each one moves its own
// group and leaves the other alone.
TEST_F(AudioServiceTest, InitializeAppliesTheStoredSwitchesAndLeavesTheMasterAlone) {
    struct Case {
        bool music, sfx;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        // A fresh world for each case keeps stored switches and levels from carrying over. Its
        // guard is nested in the fixture's and ends with the loop body.
        AudioTestWorld world;
        world.Preferences->SetMusicEnabled(c.music);
        world.Preferences->SetSfxEnabled(c.sfx);
        // The starting levels are neither 0 nor -80, so Initialize must have written the music and
        // effects levels for either outcome to hold. The master has to keep its -20.
        world.Mixer->SetFloat("MasterVolume", -20.0f);
        world.Mixer->SetFloat("MusicVolume", -30.0f);
        world.Mixer->SetFloat("SfxVolume", -30.0f);
        AudioService service(world.PlayerView(),
                             std::make_shared<AudioConfig>(world.Mixer, std::vector<SfxClipSettings>{}),
                             world.Preferences);
        service.Initialize();

        EXPECT_EQ(world.Mixer->GetFloat("MusicVolume"), c.music ? 0.0f : -80.0f) << c.music << c.sfx;
        EXPECT_EQ(world.Mixer->GetFloat("SfxVolume"), c.sfx ? 0.0f : -80.0f) << c.music << c.sfx;
        EXPECT_EQ(world.Mixer->GetFloat("MasterVolume"), -20.0f) << c.music << c.sfx;
        EXPECT_EQ(world.Music->Source()->IsPlaying(), c.music) << c.music << c.sfx;
    }
}

// Covers the way to disk and back: a second store on the same folder must see what the first one
// saved.
TEST_F(AudioServiceTest, TheSwitchesAreKeptInThePreferences) {
    _service->SetMusicEnabled(false);
    _service->SetSfxEnabled(false);
    EXPECT_FALSE(_service->MusicEnabled());
    EXPECT_FALSE(_service->SfxEnabled());
    ASSERT_TRUE(_world.Store->Save());

    // The next run reads them from disk.
    auto store = std::make_shared<engine::device::PreferenceStore>(_world.Folder);
    auto preferences = std::make_shared<PreferencesManager>(store);
    // Initialize is not called, since the switches are read from the preferences and not from the
    // mixer.
    AudioService nextRun(_world.PlayerView(), _config, preferences);
    EXPECT_FALSE(nextRun.MusicEnabled());
    EXPECT_FALSE(nextRun.SfxEnabled());
    nextRun.SetSfxEnabled(true);
    EXPECT_TRUE(preferences->SfxEnabled());
}

// The music plays for 3 seconds, stays paused while 5 more pass, and must go on from 3. Had it
// kept running it would stand at 8, still inside the 10-second clip, so looping can't blur the
// result.
TEST_F(AudioServiceTest, MusicOffThenOnResumesWhereItWasPaused) {
    _service->Initialize();
    _world.Backend->Update(3.0f);
    _service->SetMusicEnabled(false);
    EXPECT_TRUE(_world.Music->Source()->IsPaused());
    EXPECT_EQ(_world.Mixer->GetFloat("MusicVolume"), -80.0f);

    _world.Backend->Update(5.0f);
    _service->SetMusicEnabled(true);
    EXPECT_TRUE(_world.Music->Source()->IsPlaying());
    EXPECT_FLOAT_EQ(_world.Music->Source()->Time(), 3.0f);
    EXPECT_EQ(_world.Mixer->GetFloat("MusicVolume"), 0.0f);
}

// Muting works on the master group alone, so the music switch, the music level and the playing
// state must all stay as they were.
TEST_F(AudioServiceTest, MuteAllSilencesTheMasterOnlyAndIsNotStored) {
    _service->Initialize();
    const auto musicVoice = _world.VoiceOf(_world.Music);
    _service->SetMuteAll(true);
    EXPECT_EQ(Level("MasterVolume"), -80.0f);
    EXPECT_EQ(Level("MusicVolume"), 0.0f);
    EXPECT_TRUE(_service->MusicEnabled());
    // A level of -80 counts as full silence: the gain is exactly zero, not just a very small
    // number.
    EXPECT_EQ(_world.Backend->Gain(musicVoice), 0.0f);
    EXPECT_TRUE(_world.Music->Source()->IsPlaying()) << "muting is not pausing";

    _service->SetMuteAll(false);
    EXPECT_EQ(Level("MasterVolume"), 0.0f);
    EXPECT_EQ(_world.Backend->Gain(musicVoice), 1.0f);
}

// With three sources the fourth call comes back to the first, so the voices run 0, 1, 2, 0 and the
// first source ends with the fourth pitch, 2.0. The backend is not updated in between, so the
// first 0.2-second shot has not run out when the active shots are counted.
TEST_F(AudioServiceTest, EffectsTakeTheSourcesInTurnEachWithItsPitch) {
    const float pitches[] = {1.0f, 0.5f, 1.5f, 2.0f};
    for (float pitch : pitches) _service->PlaySfx(SfxClipType::PlayerShoot, 0, pitch);

    const auto shots = _world.Backend->CallsOf(AudioCall::PlayOneShot);
    ASSERT_EQ(shots.size(), 4u);
    const engine::audio::VoiceId expected[] = {_world.VoiceOf(_world.Sfx[0]), _world.VoiceOf(_world.Sfx[1]),
                                               _world.VoiceOf(_world.Sfx[2]), _world.VoiceOf(_world.Sfx[0])};
    for (std::size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].Voice, expected[i]) << "call " << i;
        EXPECT_EQ(shots[i].Clip, "shot") << "the first entry of the type wins";
        EXPECT_FLOAT_EQ(shots[i].Value, 0.5f) << "the entry's volume";
    }
    EXPECT_EQ(_world.Backend->Pitch(_world.VoiceOf(_world.Sfx[0])), 2.0f);
    EXPECT_EQ(_world.Backend->Pitch(_world.VoiceOf(_world.Sfx[1])), 0.5f);
    EXPECT_EQ(_world.Backend->Pitch(_world.VoiceOf(_world.Sfx[2])), 1.5f);
    // The first source's earlier shot plays on beside the new one.
    EXPECT_EQ(_world.Sfx[0]->Source()->ActiveOneShots(), 2);
}

// An index below zero becomes 0 and one past the end becomes the last, so with three clips -5
// plays die_1 and 7 plays die_3.
TEST_F(AudioServiceTest, TheIndexIsClampedIntoTheClipList) {
    const std::pair<int, const char*> cases[] = {
        {-5, "die_1"}, {0, "die_1"}, {1, "die_2"}, {2, "die_3"}, {7, "die_3"}};
    std::vector<std::string> expected;
    for (const auto& [index, clip] : cases) {
        _service->PlaySfx(SfxClipType::EnemyDie, index, 1.0f);
        expected.push_back(clip);
    }
    EXPECT_EQ(OneShotClips(), expected);
}

// Covers None, a type the fixture's config leaves out, and a number cast to the enum. The lookup
// must find nothing for each of them, and no call may reach the backend.
TEST_F(AudioServiceTest, TypesWithoutSettingsPlayNothing) {
    _service->PlaySfx(SfxClipType::None, 0, 1.0f);
    _service->PlaySfx(SfxClipType::CharacterHit, 0, 1.0f);
    _service->PlaySfx(static_cast<SfxClipType>(42), 0, 1.0f);
    EXPECT_TRUE(OneShotClips().empty());
}

// The switch changes the group's level and does not block the call. A shot started while effects
// are off becomes audible if they are switched on before it ends.
TEST_F(AudioServiceTest, EffectsOffStillPlayButIntoASilentGroup) {
    _service->SetSfxEnabled(false);
    _service->PlaySfx(SfxClipType::PlayerShoot, 0, 1.0f);
    EXPECT_EQ(OneShotClips(), (std::vector<std::string>{"shot"}));
    EXPECT_EQ(_world.Backend->Gain(_world.VoiceOf(_world.Sfx[0])), 0.0f);
    _service->SetSfxEnabled(true);
    EXPECT_EQ(_world.Backend->Gain(_world.VoiceOf(_world.Sfx[0])), 1.0f);
}

TEST_F(AudioServiceTest, AnEmptyClipListPlaysNothingAndIsReportedOnce) {
    ScopedConsoleCapture console;
    // Three different indices for the same type must still lead to a single report, so a sound
    // that is asked for often does not flood the console.
    for (int i = 0; i < 3; ++i) _service->PlaySfx(SfxClipType::Shells, i, 1.0f);
    EXPECT_TRUE(OneShotClips().empty());
    EXPECT_EQ(console.Count(ConsoleKind::Error), 1u);
    EXPECT_TRUE(console.Contains(ConsoleKind::Error, {"Shells", "no clips"}));

    _service->PlaySfx(SfxClipType::PlayerShoot, 0, 1.0f);
    EXPECT_EQ(OneShotClips().size(), 1u) << "other types are unaffected";
}

TEST_F(AudioServiceTest, APlayerWithoutEffectSourcesPlaysNothingAndSaysSoOnce) {
    // The service holds a view of this same player, so the change reaches it although it was built
    // earlier.
    _world.Player->SetSources(AudioPlayer::SourceHandle(_world.Music.get()), {},
                              AudioPlayer::SourceHandle(_world.Steps.get()));
    ScopedConsoleCapture console;
    for (int i = 0; i < 3; ++i) _service->PlaySfx(SfxClipType::PlayerShoot, 0, 1.0f);
    EXPECT_TRUE(OneShotClips().empty());
    EXPECT_EQ(console.Count(ConsoleKind::Error), 1u);
    EXPECT_TRUE(console.Contains(ConsoleKind::Error, {"no effect sources"}));
}

TEST_F(AudioServiceTest, FootstepsStartOnceAndStop) {
    const auto stepsVoice = _world.VoiceOf(_world.Steps);
    // Counts the Play calls on the footsteps voice alone; the comparison adds 1 for a match and 0
    // otherwise.
    auto plays = [&] {
        std::size_t count = 0;
        for (const auto& call : _world.Backend->CallsOf(AudioCall::Play)) count += call.Voice == stepsVoice;
        return count;
    };
    _service->PlaySteps(true);
    _world.Backend->Update(0.3f);
    // Asking again for steps that already run must change nothing. A restart would show as a
    // second Play call and a position back at 0 instead of 0.3.
    _service->PlaySteps(true);
    EXPECT_EQ(plays(), 1u) << "a running loop is not restarted";
    EXPECT_FLOAT_EQ(_world.Steps->Source()->Time(), 0.3f);

    _service->PlaySteps(false);
    EXPECT_FALSE(_world.Steps->Source()->IsPlaying());
    _service->PlaySteps(true);
    EXPECT_EQ(plays(), 2u);
}

// The service has to work with whatever sources exist, since the scene may leave some out or
// destroy them while it runs.
TEST_F(AudioServiceTest, MissingSourcesAndAMissingPlayerAreNoTrouble) {
    _world.Player->SetSources({}, {AudioPlayer::SourceHandle(_world.Sfx[0].get())}, {});
    _service->Initialize();
    _service->SetMusicEnabled(false);
    _service->PlaySteps(true);
    EXPECT_EQ(Level("MusicVolume"), -80.0f) << "the mixer still follows the switch";

    // A destroyed effect source is skipped, and the turn moves on.
    _world.Sfx[0].reset();
    _service->PlaySfx(SfxClipType::PlayerShoot, 0, 1.0f);

    // Without a player the service still reaches the mixer through its config, so muting takes
    // effect. The last check covers both the destroyed source and the absent player.
    auto service = MakeService(nullptr);
    service->Initialize();
    service->PlaySfx(SfxClipType::PlayerShoot, 0, 1.0f);
    service->PlaySteps(true);
    service->SetMuteAll(true);
    EXPECT_EQ(Level("MasterVolume"), -80.0f);
    EXPECT_TRUE(OneShotClips().empty());
}

// After the newer service is gone the instance is null, even if an older one had been in place
// before it. In this test the older one is destroyed first, and that must not clear the entry of
// the newer.
TEST_F(AudioServiceTest, InstanceIsTheNewestServiceUntilItIsDestroyed) {
    EXPECT_EQ(AudioService::Instance(), _service.get());
    auto newer = MakeService(_world.PlayerView());
    EXPECT_EQ(AudioService::Instance(), newer.get());
    _service.reset();
    EXPECT_EQ(AudioService::Instance(), newer.get()) << "an older service leaves the newer one in place";
    newer.reset();
    EXPECT_EQ(AudioService::Instance(), nullptr);
}

}  // namespace
}  // namespace qf
