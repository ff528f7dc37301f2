/*
 * Drives one engine audio source from a scene component. The constructor creates the source on the
 * current audio system, Inject routes it to a mixer group and Awake copies the authored values
 * onto it. Enabling and disabling the component then start and stop that same source.
 */
#include "game/services/audio/AudioSourceComponent.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/di/Container.h"
#include "game/foundation/logging/Logger.h"
#include "game/services/audio/IAudioConfig.h"

namespace qf {

AudioSourceComponent::AudioSourceComponent()
    : _source(engine::audio::AudioSystem::Current().CreateSource()) {}

AudioSourceComponent::~AudioSourceComponent() = default;

void AudioSourceComponent::DescribeFields(engine::scene::FieldList<AudioSourceComponent>& fields) {
    fields.Add("_clip", &AudioSourceComponent::_clip)
        .Add("_volume", &AudioSourceComponent::_volume)
        .Add("_pitch", &AudioSourceComponent::_pitch)
        .Add("_loop", &AudioSourceComponent::_loop)
        .Add("_playOnAwake", &AudioSourceComponent::_playOnAwake)
        .Add("_output", &AudioSourceComponent::_output);
}

void AudioSourceComponent::Inject(engine::di::Container& container) {
    if (_output.empty()) return;
    auto config = container.TryResolve<IAudioConfig>();
    auto mixer = config ? config->AudioMixer() : nullptr;
    // Null passes down this chain, so a missing config, mixer or group ends in the one error
    // below.
    auto group = mixer ? mixer->FindGroup(_output) : nullptr;
    if (!group) {
        // Outside its group the source ignores the player's switches, which is worth knowing.
        Logger::Error("Audio source " + Name() + " finds no mixer group \"" + _output + "\"", {},
                      "AudioSource");
        return;
    }
    _source->SetOutputGroup(std::move(group));
}

// The fields reach the source only here; changing one afterwards does not alter what is playing.
void AudioSourceComponent::Awake() {
    if (!_clip.empty()) _source->SetClip(engine::audio::ClipLibrary::Shared().Get(_clip));
    _source->SetVolume(_volume);
    _source->SetPitch(_pitch);
    _source->SetLoop(_loop);
}

void AudioSourceComponent::OnEnable() {
    if (_playOnAwake) _source->Play();
}

// Stops the source however it was started, including by a caller that went through Source().
void AudioSourceComponent::OnDisable() { _source->Stop(); }

}  // namespace qf
