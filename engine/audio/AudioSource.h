#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/rx/Disposable.h"

namespace engine::audio {

// A player of one clip, with any number of one-shots beside it, routed through a mixer group.
// What the device hears is Volume × the group's effective gain; a level change anywhere in the
// mixer reaches a playing source at once.
class AudioSource {
  public:
    explicit AudioSource(std::shared_ptr<IAudioBackend> backend);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    // Stops the current clip.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float Volume() const { return _volume; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    const std::shared_ptr<AudioMixerGroup>& OutputGroup() const { return _group; }
    // Null plays at full level, outside any mixer.
    void SetOutputGroup(std::shared_ptr<AudioMixerGroup> group);

    // Continues a paused clip where it stopped; otherwise starts the clip from the beginning.
    void Play();
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot.
    void Stop();
    // The clip once, at volumeScale × Volume, on top of whatever plays already.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    // The source's own clip; one-shots do not count.
    bool IsPlaying() const;
    bool IsPaused() const;
    float Time() const;
    int ActiveOneShots() const;

    VoiceId Voice() const { return _voice; }
    // The linear gain handed to the device.
    float EffectiveGain() const;

  private:
    void ApplyGain();

    std::shared_ptr<IAudioBackend> _backend;
    VoiceId _voice;
    std::shared_ptr<const AudioClip> _clip;
    std::shared_ptr<AudioMixerGroup> _group;
    rx::DisposablePtr _groupSubscription;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
};

}  // namespace engine::audio
