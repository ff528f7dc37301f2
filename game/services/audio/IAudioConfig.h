#pragma once

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "game/services/audio/SfxClipSettings.h"
#include "game/services/audio/SfxClipType.h"

namespace qf {

class IAudioConfig {
  public:
    virtual ~IAudioConfig() = default;

    virtual std::shared_ptr<engine::audio::AudioMixer> AudioMixer() const = 0;
    // The first entry of the type, or null; it lives as long as the config.
    virtual const SfxClipSettings* GetSfxClipSettings(SfxClipType type) const = 0;
};

}  // namespace qf
