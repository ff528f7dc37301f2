/*
 * Keeps a tree of level controls in decibels and turns it into linear gains. Each group holds its
 * parent, and all groups of one mixer share a single change subject, so a new level on one is
 * announced to the subscribers of every other. Named parameters are a second way to reach a
 * group's level; they store no value of their own.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/audio/Decibels.h"

namespace engine::audio {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent,
                                 std::shared_ptr<rx::Subject<rx::Unit>> changed)
    : _name(std::move(name)), _parent(std::move(parent)), _changed(std::move(changed)) {}

void AudioMixerGroup::SetVolume(float decibels) {
    // An unchanged level is not announced, which spares every subscriber a needless update.
    if (decibels == _volumeDecibels) return;
    _volumeDecibels = decibels;
    _changed->OnNext({});
}

float AudioMixerGroup::Gain() const { return DecibelsToGain(_volumeDecibels); }

// Multiplies gains up the parent chain: a group at -20 dB (0.1) under a master at -20 dB (0.1)
// gives 0.01. One silent ancestor makes the product 0.
float AudioMixerGroup::EffectiveGain() const {
    float gain = Gain();
    for (auto* group = _parent.get(); group; group = group->_parent.get()) gain *= group->Gain();
    return gain;
}

AudioMixer::AudioMixer() {
    // Master() returns the front element, so this group must stay first in the list.
    _groups.push_back(std::make_shared<AudioMixerGroup>(std::string(MasterGroupName), nullptr, _changed));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name,
                                                      const std::shared_ptr<AudioMixerGroup>& parent) {
    if (FindGroup(name)) throw std::invalid_argument("AudioMixer: a group named \"" + name + "\" exists");
    // Owns also rejects null, so Master remains the only group without a parent.
    if (!Owns(parent)) throw std::invalid_argument("AudioMixer: the parent of \"" + name + "\" is not mine");
    auto group = std::make_shared<AudioMixerGroup>(std::move(name), parent, _changed);
    _groups.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    auto it = std::find_if(_groups.begin(), _groups.end(),
                           [name](const auto& group) { return group->Name() == name; });
    return it == _groups.end() ? nullptr : *it;
}

void AudioMixer::ExposeParameter(std::string name, const std::shared_ptr<AudioMixerGroup>& group) {
    if (!Owns(group))
        throw std::invalid_argument("AudioMixer: parameter \"" + name + "\" names a foreign group");
    if (_parameters.contains(name))
        throw std::invalid_argument("AudioMixer: parameter \"" + name + "\" is exposed already");
    _parameters.emplace(std::move(name), group);
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end()) return false;
    it->second->SetVolume(decibels);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end()) return std::nullopt;
    // Reads the group itself, so a level set directly through SetVolume shows up here too.
    return it->second->Volume();
}

bool AudioMixer::Owns(const std::shared_ptr<AudioMixerGroup>& group) const {
    // Compares pointers, not names: a group of the same name from another mixer is foreign.
    return group && std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

}  // namespace engine::audio
