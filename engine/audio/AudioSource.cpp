/*
 * Drives one backend voice that lives exactly as long as the source. Settings are remembered here
 * and forwarded at once, while playback state is always asked of the backend. Volume and mixer
 * level meet in ApplyGain, which runs on a volume change, on a change of group and on each
 * announcement from the mixer.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine::audio {

AudioSource::AudioSource(std::shared_ptr<IAudioBackend> backend) : _backend(std::move(backend)) {
    if (!_backend) throw std::invalid_argument("AudioSource: backend must not be null");
    _voice = _backend->CreateVoice();
}

AudioSource::~AudioSource() {
    // The subscription's callback captures this, so it has to end before the voice and the source
    // are gone.
    if (_groupSubscription) _groupSubscription->Dispose();
    _backend->DestroyVoice(_voice);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    _clip = std::move(clip);
    _backend->SetClip(_voice, _clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    _backend->SetPitch(_voice, pitch);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    _backend->SetLoop(_voice, loop);
}

void AudioSource::SetOutputGroup(std::shared_ptr<AudioMixerGroup> group) {
    // Drops the old mixer's subscription first; otherwise its changes would go on triggering
    // ApplyGain here.
    if (_groupSubscription) _groupSubscription->Dispose();
    _groupSubscription = nullptr;
    _group = std::move(group);
    if (_group)
        _groupSubscription = _group->OnMixerChanged()->Subscribe([this](const rx::Unit&) { ApplyGain(); });
    // The subscription reports only later changes, so the new group's present level is applied
    // now.
    ApplyGain();
}

void AudioSource::Play() {
    // The backend's Play restarts from the beginning, so a paused voice must go through Resume to
    // keep its place.
    if (IsPaused()) {
        _backend->Resume(_voice);
    } else {
        _backend->Play(_voice);
    }
}

void AudioSource::Pause() { _backend->Pause(_voice); }

void AudioSource::UnPause() { _backend->Resume(_voice); }

void AudioSource::Stop() {
    // Callers stop a silent source every frame (footsteps while standing): nothing to tell the backend.
    if (_backend->State(_voice) == VoiceState::Stopped && _backend->ActiveOneShots(_voice) == 0 &&
        _backend->Position(_voice) == 0.0f)
        return;
    _backend->Stop(_voice);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    _backend->PlayOneShot(_voice, std::move(clip), std::max(volumeScale, 0.0f));
}

bool AudioSource::IsPlaying() const { return _backend->State(_voice) == VoiceState::Playing; }

bool AudioSource::IsPaused() const { return _backend->State(_voice) == VoiceState::Paused; }

float AudioSource::Time() const { return _backend->Position(_voice); }

int AudioSource::ActiveOneShots() const { return _backend->ActiveOneShots(_voice); }

// Volume 0.5 in a group with an effective gain of 0.1 gives 0.05.
float AudioSource::EffectiveGain() const { return _volume * (_group ? _group->EffectiveGain() : 1.0f); }

void AudioSource::ApplyGain() { _backend->SetGain(_voice, EffectiveGain()); }

}  // namespace engine::audio
