#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace qf {

// The owner of the game's audio sources.
class IAudioPlayer {
  public:
    virtual ~IAudioPlayer() = default;

    // Null when the player has no such source.
    virtual std::shared_ptr<engine::audio::AudioSource> Music() const = 0;
    virtual std::shared_ptr<engine::audio::AudioSource> StepsSfx() const = 0;
    // The clip once, on the next effect source in turn, at that pitch.
    virtual void PlaySfx(std::shared_ptr<const engine::audio::AudioClip> clip, float volume, float pitch) = 0;
};

}  // namespace qf
