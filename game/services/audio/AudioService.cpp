/*
 * Turns music, effects and the whole mix on and off, and starts effects and footsteps. The music
 * and effects switches are stored in the preferences and applied as mixer volumes, with music also
 * played or paused; muting touches only the master volume and is not stored. Effects are looked up
 * in the config by type and passed to the player with their volume. Initialize has to run before
 * the stored switches take effect on the mixer and the music.
 */
#include "game/services/audio/AudioService.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "game/foundation/logging/Logger.h"

namespace qf {

AudioService::AudioService(std::shared_ptr<IAudioPlayer> audioPlayer,
                           std::shared_ptr<IAudioConfig> audioConfig,
                           std::shared_ptr<IPreferencesManager> preferencesManager)
    : _audioPlayer(std::move(audioPlayer)),
      _audioConfig(std::move(audioConfig)),
      _preferencesManager(std::move(preferencesManager)) {
    // The player is not checked because it may be null: switches are then still stored and applied
    // to the mixer, but nothing plays.
    if (!_audioConfig) throw std::invalid_argument("audioConfig");
    if (!_preferencesManager) throw std::invalid_argument("preferencesManager");
    _instance = this;
}

AudioService::~AudioService() {
    // A newer service may have taken over the pointer; destroying the older one must not clear it.
    if (_instance == this) _instance = nullptr;
}

// Passes the stored values through the setters, which write the same values back and bring the
// mixer and the music in line with them.
void AudioService::Initialize() {
    SetMusicEnabled(MusicEnabled());
    SetSfxEnabled(SfxEnabled());
}

bool AudioService::MusicEnabled() const { return _preferencesManager->MusicEnabled(); }

void AudioService::SetMusicEnabled(bool value) {
    _preferencesManager->SetMusicEnabled(value);
    SetMixerVolume(MusicVolumeName, value ? DefaultVolume : MinVolume);
    auto music = _audioPlayer ? _audioPlayer->Music() : nullptr;
    if (!music) return;
    // Pausing rather than stopping lets the track go on where it was when it comes back.
    if (value) {
        music->Play();
    } else {
        music->Pause();
    }
}

bool AudioService::SfxEnabled() const { return _preferencesManager->SfxEnabled(); }

void AudioService::SetSfxEnabled(bool value) {
    _preferencesManager->SetSfxEnabled(value);
    SetMixerVolume(SfxVolumeName, value ? DefaultVolume : MinVolume);
}

// Music and effects keep their own volumes under the master, so unmuting brings back whatever was
// switched on before.
void AudioService::SetMuteAll(bool value) {
    SetMixerVolume(MasterVolumeName, value ? MinVolume : DefaultVolume);
}

void AudioService::PlaySfx(SfxClipType type, int index, float pitch) {
    if (type == SfxClipType::None || !_audioPlayer) return;
    const auto* settings = _audioConfig->GetSfxClipSettings(type);
    if (!settings) return;
    const auto& clips = settings->AudioClips();
    if (clips.empty()) {
        // The insert succeeds only the first time for a type, so the error is logged once and not
        // on each play.
        if (_reportedEmptyClipLists.insert(type).second) {
            Logger::Error(
                "The effect type " + std::string(ToString(type)) + " has no clips; it plays nothing", {},
                "AudioService");
        }
        return;
    }
    // An index outside the list is moved to the nearest clip: with three clips, 5 plays the last
    // and -1 the first. The empty list has to be ruled out above, since the upper bound would then
    // be -1, below the lower one.
    const auto last = static_cast<int>(clips.size()) - 1;
    _audioPlayer->PlaySfx(clips[static_cast<std::size_t>(std::clamp(index, 0, last))], settings->Volume(),
                          pitch);
}

void AudioService::PlaySteps(bool play) {
    auto steps = _audioPlayer ? _audioPlayer->StepsSfx() : nullptr;
    if (!steps) return;
    if (play) {
        // A loop that is already playing is left alone, so callers may pass true repeatedly while
        // the player walks.
        if (!steps->IsPlaying()) steps->Play();
    } else {
        steps->Stop();
    }
}

void AudioService::SetMixerVolume(std::string_view parameter, float decibels) {
    // Without a mixer, volume changes are silently dropped.
    if (auto mixer = _audioConfig->AudioMixer()) mixer->SetFloat(parameter, decibels);
}

}  // namespace qf
