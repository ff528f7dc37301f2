#pragma once

#include <memory>
#include <set>
#include <string_view>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "game/foundation/device/IPreferencesManager.h"
#include "game/services/audio/IAudioConfig.h"
#include "game/services/audio/IAudioPlayer.h"
#include "game/services/audio/IAudioService.h"

namespace qf {

class AudioService : public IAudioService, public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<IAudioService, engine::di::IInitializable>;

    static constexpr std::string_view MasterVolumeName = "MasterVolume";
    static constexpr std::string_view MusicVolumeName = "MusicVolume";
    static constexpr std::string_view SfxVolumeName = "SfxVolume";
    // Mixer levels in dB: full and silent.
    static constexpr float DefaultVolume = 0.0f;
    static constexpr float MinVolume = -80.0f;

    AudioService(std::shared_ptr<IAudioPlayer> audioPlayer, std::shared_ptr<IAudioConfig> audioConfig,
                 std::shared_ptr<IPreferencesManager> preferencesManager);
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // The last service constructed, for the buttons, which are not injected; null once it is gone.
    static AudioService* Instance() { return _instance; }

    // Applies the stored switches to the mixer and starts the music when it is on.
    void Initialize() override;

    bool MusicEnabled() const override;
    void SetMusicEnabled(bool value) override;
    bool SfxEnabled() const override;
    void SetSfxEnabled(bool value) override;
    void SetMuteAll(bool value) override;
    void PlaySfx(SfxClipType type, int index, float pitch) override;
    void PlaySteps(bool play) override;

  private:
    static inline AudioService* _instance = nullptr;

    void SetMixerVolume(std::string_view parameter, float decibels);

    std::shared_ptr<IAudioPlayer> _audioPlayer;
    std::shared_ptr<IAudioConfig> _audioConfig;
    std::shared_ptr<IPreferencesManager> _preferencesManager;
    std::set<SfxClipType> _reportedEmptyClipLists;
};

}  // namespace qf
