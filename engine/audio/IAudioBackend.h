#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

using VoiceId = std::uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

// What a sound device does for one source: a voice plays its clip, and any number of one-shots
// play beside it. Gain and pitch apply to the voice and to its one-shots alike; pause, resume and
// stop too. An unknown voice id is ignored. Main thread only.
class IAudioBackend {
  public:
    virtual ~IAudioBackend() = default;

    virtual std::string_view Name() const = 0;
    virtual bool IsNull() const = 0;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;

    // Stops the voice's own clip; its one-shots go on.
    virtual void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
    // From the start of the clip, also when it is playing or paused.
    virtual void Play(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    // Continues a paused voice where it stopped; anything else is left as it is.
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // Plays the clip once at gainScale × the voice's gain, right away, whatever the voice's state.
    virtual void PlayOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip, float gainScale) = 0;

    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the voice's own clip.
    virtual float Position(VoiceId voice) const = 0;
    virtual int ActiveOneShots(VoiceId voice) const = 0;

    // Once a frame: finished one-shots are released; a virtual device also moves time on.
    virtual void Update(float realDeltaSeconds) = 0;
};

}  // namespace engine::audio
