/*
 * Wires real audio objects together for tests, with the null backend in place of a sound device.
 * The world makes its own audio system current before it creates the sources, then gives them
 * clips and mixer groups and hands them to the player. Tests reach the parts through public
 * members and pass the player to a service as a view, so the world has to outlive each service
 * built on it. As everything sits in an unnamed namespace, each test source that includes it gets
 * its own copy.
 */
#pragma once

// A sound set-up on the null backend shared by the audio service and player tests: the game's
// mixer layout, a player with a music source, three effect sources and a footsteps source, and
// preferences in a temporary folder.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/device/PreferenceStore.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/services/audio/AudioPlayer.h"
#include "game/services/audio/AudioSourceComponent.h"

namespace qf::testing {
namespace {

namespace fs = std::filesystem;

// Makes a silent clip with 1000 samples for each second, so 0.5 gives 500 samples. The factor in
// the sample count must match the 1000 passed to the clip, or the clip would not last as long as
// asked.
std::shared_ptr<const engine::audio::AudioClip> TestClip(const std::string& name, float seconds) {
    return std::make_shared<engine::audio::AudioClip>(
        name, 1000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 0));
}

// Exposes the three parameter names that the tests set and read, one for each group. Music and Sfx
// are children of the master, so lowering the master silences both.
std::shared_ptr<engine::audio::AudioMixer> GameMixer() {
    auto mixer = std::make_shared<engine::audio::AudioMixer>();
    mixer->ExposeParameter("MasterVolume", mixer->Master());
    mixer->ExposeParameter("MusicVolume", mixer->AddGroup("Music", mixer->Master()));
    mixer->ExposeParameter("SfxVolume", mixer->AddGroup("Sfx", mixer->Master()));
    return mixer;
}

class AudioTestWorld {
  public:
    AudioTestWorld() {
        std::string pattern = (fs::temp_directory_path() / "qf-audio-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so the pattern holds the real
        // folder name after the call.
        if (mkdtemp(pattern.data())) Folder = pattern;
        Store = std::make_shared<engine::device::PreferenceStore>(Folder);
        Preferences = std::make_shared<PreferencesManager>(Store);

        Music->Source()->SetClip(TestClip("music", 10.0f));
        Music->Source()->SetLoop(true);
        Music->Source()->SetOutputGroup(Mixer->FindGroup("Music"));
        // All three effect sources share the Sfx group with the footsteps, so one parameter
        // controls them together. They get no clip here, as the clip comes with each effect that
        // is played.
        for (auto& source : Sfx) source->Source()->SetOutputGroup(Mixer->FindGroup("Sfx"));
        Steps->Source()->SetClip(TestClip("steps", 0.8f));
        Steps->Source()->SetLoop(true);
        Steps->Source()->SetOutputGroup(Mixer->FindGroup("Sfx"));
        // The handles are made from plain pointers, and ownership stays with the members below. A
        // test can therefore reset one of them to act out a destroyed source.
        Player->SetSources(AudioPlayer::SourceHandle(Music.get()),
                           {AudioPlayer::SourceHandle(Sfx[0].get()), AudioPlayer::SourceHandle(Sfx[1].get()),
                            AudioPlayer::SourceHandle(Sfx[2].get())},
                           AudioPlayer::SourceHandle(Steps.get()));
    }
    ~AudioTestWorld() {
        std::error_code ignored;
        fs::remove_all(Folder, ignored);
    }

    // The player lives in its scene, not in the container: the service gets a non-owning view.
    std::shared_ptr<IAudioPlayer> PlayerView() const {
        // The owner part is an empty pointer, so the result counts no references and deletes
        // nothing when it goes. It is valid for as long as Player lives.
        return std::shared_ptr<IAudioPlayer>(std::shared_ptr<void>(), Player.get());
    }

    // Looks up the voice behind a source, the key under which the backend records calls, gain and
    // pitch.
    engine::audio::VoiceId VoiceOf(const std::unique_ptr<AudioSourceComponent>& source) const {
        return source->Source()->Voice();
    }

    std::shared_ptr<engine::audio::NullAudioBackend> Backend =
        std::make_shared<engine::audio::NullAudioBackend>();
    engine::audio::AudioSystem System{Backend};
    // Must stay above the sources, so that System is current while they are created and, as
    // members are destroyed in reverse order, still current when they go.
    engine::audio::AudioSystem::CurrentGuard Guard{System};

    fs::path Folder;
    std::shared_ptr<engine::device::PreferenceStore> Store;
    std::shared_ptr<PreferencesManager> Preferences;
    // Built before the constructor body runs, which looks up the Music and Sfx groups in it.
    std::shared_ptr<engine::audio::AudioMixer> Mixer = GameMixer();

    std::unique_ptr<AudioSourceComponent> Music = std::make_unique<AudioSourceComponent>();
    std::unique_ptr<AudioSourceComponent> Sfx[3] = {std::make_unique<AudioSourceComponent>(),
                                                    std::make_unique<AudioSourceComponent>(),
                                                    std::make_unique<AudioSourceComponent>()};
    std::unique_ptr<AudioSourceComponent> Steps = std::make_unique<AudioSourceComponent>();
    std::unique_ptr<AudioPlayer> Player = std::make_unique<AudioPlayer>();
};

}  // namespace
}  // namespace qf::testing
