/*
 * Runs the audio components through a real scene load: a template is written to a temporary
 * folder, loaded, instantiated with a container, and then driven by the audio service. The null
 * backend records the calls and gains that result, so the test can follow a sound from the
 * authored JSON to the voice it plays on. The sources and the service must share the mixer of one
 * config, since the service's switches act on the mixer and reach a source through its output
 * group.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/device/Console.h"
#include "engine/device/PreferenceStore.h"
#include "engine/di/Container.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/services/audio/AudioComponents.h"
#include "game/services/audio/AudioConfig.h"
#include "game/services/audio/AudioPlayer.h"
#include "game/services/audio/AudioService.h"

namespace qf {
namespace {

namespace fs = std::filesystem;
using engine::audio::AudioCall;
using engine::device::ConsoleKind;
using engine::device::ScopedConsoleCapture;

// The root template's sound part, as the game authors it.
constexpr const char* kAudioTemplate = R"({"objects": [{"name": "Audio",
  "components": [{"type": "AudioPlayer", "fields": {
      "_music": {"ref": "music"}, "_sfx": [{"ref": "sfx1"}, {"ref": "sfx2"}], "_stepsSfx": {"ref": "steps"}}}],
  "children": [
    {"name": "Music", "components": [{"type": "AudioSource", "id": "music",
        "fields": {"_clip": "music_loop", "_loop": true, "_volume": 0.5, "_output": "Music"}}]},
    {"name": "Sfx1", "components": [{"type": "AudioSource", "id": "sfx1", "fields": {"_output": "Sfx"}}]},
    {"name": "Sfx2", "components": [{"type": "AudioSource", "id": "sfx2", "fields": {"_output": "Sfx", "_pitch": 0.9}}]},
    {"name": "Steps", "components": [{"type": "AudioSource", "id": "steps",
        "fields": {"_clip": "footsteps_loop", "_loop": true, "_output": "Sfx", "_playOnAwake": true}}]},
    {"name": "Stray", "components": [{"type": "AudioSource", "fields": {"_output": "Voices"}}]}
  ]}]})";

// Member order matters here, as members are built from top to bottom: the audio system and the
// frame loop are made current first, and the content folder exists before the scene manager is
// given its path.
class AudioPlayerSceneTest : public ::testing::Test {
  protected:
    // Creates a fresh folder with the template in it. A failure throws, so the test stops in
    // set-up instead of running without its content.
    static fs::path MakeContentFolder() {
        std::string pattern = (fs::temp_directory_path() / "qf-audio-scene-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, which is why the pattern
        // is a mutable string and is returned afterwards as the path.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        fs::create_directories(fs::path(pattern) / "templates");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything loads the file.
        std::ofstream(fs::path(pattern) / "templates" / "Audio.json") << kAudioTemplate;
        return pattern;
    }

    // Both steps have to come before InstantiateAudio: the registry must know the component types
    // named in the template, and the container must be able to hand out the config.
    AudioPlayerSceneTest() {
        RegisterAudioComponents(_registry);
        _container->BindInstance<IAudioConfig>(_config);
    }
    ~AudioPlayerSceneTest() override {
        // With an error code remove_all reports a failure instead of throwing, which would end the
        // program if it happened in a destructor.
        std::error_code ignored;
        fs::remove_all(_content, ignored);
    }

    // Loads the template by its path relative to the content folder and makes a copy of it in the
    // scene, with the container passed along for the components.
    engine::scene::GameObject& InstantiateAudio() {
        auto& original = _scenes->LoadTemplate("templates/Audio.json");
        engine::scene::InstantiateOptions options;
        options.container = _container.get();
        return _scenes->Instantiate(original, options);
    }

    std::shared_ptr<engine::audio::NullAudioBackend> _backend =
        std::make_shared<engine::audio::NullAudioBackend>();
    engine::audio::AudioSystem _system{_backend};
    engine::audio::AudioSystem::CurrentGuard _audioGuard{_system};
    engine::loop::FrameLoop _loop{{std::make_shared<engine::loop::VirtualClock>(0.02)}};
    engine::loop::FrameLoop::CurrentGuard _loopGuard{_loop};
    fs::path _content = MakeContentFolder();
    engine::scene::ComponentRegistry _registry;
    std::unique_ptr<engine::scene::SceneManager> _scenes = std::make_unique<engine::scene::SceneManager>(
        _loop, engine::scene::SceneManagerOptions{_content, &_registry});
    std::shared_ptr<AudioConfig> _config =
        AudioConfig::Load(QF_SOURCE_DIR "/content/config/AudioConfig.json");
    std::shared_ptr<engine::di::Container> _container = engine::di::Container::Create();
};

TEST_F(AudioPlayerSceneTest, TheAuthoredSourcesReachTheServiceThroughTheMixer) {
    ScopedConsoleCapture console;
    // The Stray source names a group that the mixer lacks. That is reported, but the rest of the
    // object is still built.
    auto& audio = InstantiateAudio();
    EXPECT_TRUE(console.Contains(ConsoleKind::Error, {"Stray", "\"Voices\""}))
        << "an unknown group is reported";

    auto* player = audio.GetComponent<AudioPlayer>();
    ASSERT_NE(player, nullptr);
    auto music = player->Music();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->Clip(), nullptr);
    EXPECT_EQ(music->Clip()->Name(), "music_loop");
    EXPECT_TRUE(music->Loop());
    EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
    // Comparing the pointers shows that the source is routed into the config's own mixer and not
    // into an equal copy.
    EXPECT_EQ(music->OutputGroup(), _config->AudioMixer()->FindGroup("Music"));
    EXPECT_FALSE(music->IsPlaying()) << "the service starts the music, not the content";
    ASSERT_NE(player->StepsSfx(), nullptr);
    EXPECT_TRUE(player->StepsSfx()->IsPlaying()) << "played on awake";

    auto preferences =
        std::make_shared<PreferencesManager>(std::make_shared<engine::device::PreferenceStore>(_content));
    // The aliasing constructor with an empty owner gives a pointer that does not own the player,
    // so the service will not delete a component that belongs to the scene.
    AudioService service(std::shared_ptr<IAudioPlayer>(std::shared_ptr<void>(), player), _config,
                         preferences);
    service.Initialize();
    EXPECT_TRUE(music->IsPlaying());
    // The authored volume of 0.5 times a music group at full level gives 0.5.
    EXPECT_FLOAT_EQ(_backend->Gain(music->Voice()), 0.5f);
    service.SetMusicEnabled(false);
    EXPECT_EQ(_backend->Gain(music->Voice()), 0.0f);

    // Index 2 picks the third clip of the type, enemy_die_3.
    service.PlaySfx(SfxClipType::EnemyDie, 2, 0.5f);
    // The second effect goes to the second source, whose authored pitch is 0.9. A pitch of 1.0 on
    // that voice can thus only come from this call.
    service.PlaySfx(SfxClipType::ButtonDefault, 0, 1.0f);
    const auto shots = _backend->CallsOf(AudioCall::PlayOneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].Clip, "enemy_die_3");
    EXPECT_EQ(shots[1].Clip, "ui_click");
    EXPECT_NE(shots[0].Voice, shots[1].Voice) << "two effect sources in turn";
    EXPECT_EQ(_backend->Pitch(shots[1].Voice), 1.0f) << "the pitch of the call, not the authored one";

    // Once the object is gone the player has nothing left to play on.
    _scenes->DestroyImmediate(audio);
    EXPECT_EQ(player->Music(), nullptr);
}

}  // namespace
}  // namespace qf
