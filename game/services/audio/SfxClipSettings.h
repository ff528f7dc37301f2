#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/services/audio/SfxClipType.h"

namespace qf {

// The clips of one effect type and the volume they play at.
class SfxClipSettings {
  public:
    using ClipList = std::vector<std::shared_ptr<const engine::audio::AudioClip>>;

    SfxClipSettings(SfxClipType type, float volume, ClipList audioClips)
        : _type(type), _volume(volume), _audioClips(std::move(audioClips)) {}

    SfxClipType Type() const { return _type; }
    float Volume() const { return _volume; }
    const ClipList& AudioClips() const { return _audioClips; }

  private:
    SfxClipType _type;
    float _volume;
    ClipList _audioClips;
};

}  // namespace qf
