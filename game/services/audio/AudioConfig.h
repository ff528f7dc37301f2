#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "game/services/audio/IAudioConfig.h"
#include "game/services/audio/SfxClipSettings.h"

namespace qf {

// The authored sound set-up: the mixer layout and the clips of each effect type.
class AudioConfig : public IAudioConfig {
  public:
    using Interfaces = std::tuple<IAudioConfig>;

    AudioConfig(std::shared_ptr<engine::audio::AudioMixer> audioMixer, std::vector<SfxClipSettings> sfxClips);

    // Reads
    //   { "_audioMixer": { "groups": [ { "name": "Master", "parameter": "MasterVolume" },
    //                                  { "name": "Music", "parent": "Master", "parameter": "MusicVolume" } ]
    //                                  },
    //     "_sfxClips": [ { "_type": "PlayerShoot", "_volume": 0.8, "_audioClips": [ "player_shoot" ] } ] }
    // with the clips taken from the library by name. Malformed content throws
    // engine::scene::ContentError naming the source, the JSON path and the problem; a clip that cannot be
    // read is reported by the library and left out of its entry.
    static std::shared_ptr<AudioConfig> FromJson(const nlohmann::ordered_json& document,
                                                 std::string_view sourceName,
                                                 engine::audio::ClipLibrary& clips);
    static std::shared_ptr<AudioConfig> Load(
        const std::filesystem::path& file,
        engine::audio::ClipLibrary& clips = engine::audio::ClipLibrary::Shared());

    std::shared_ptr<engine::audio::AudioMixer> AudioMixer() const override { return _audioMixer; }
    const SfxClipSettings* GetSfxClipSettings(SfxClipType type) const override;
    const std::vector<SfxClipSettings>& SfxClips() const { return _sfxClips; }

  private:
    std::shared_ptr<engine::audio::AudioMixer> _audioMixer;
    std::vector<SfxClipSettings> _sfxClips;
};

}  // namespace qf
