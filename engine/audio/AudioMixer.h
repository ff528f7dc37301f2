#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace engine::audio {

// One bus of a mixer. A source routed to it hears its level times the level of every group
// above it, so muting the master silences everything below it.
class AudioMixerGroup {
  public:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent,
                    std::shared_ptr<rx::Subject<rx::Unit>> changed);

    const std::string& Name() const { return _name; }
    const std::shared_ptr<AudioMixerGroup>& Parent() const { return _parent; }

    float Volume() const { return _volumeDecibels; }
    void SetVolume(float decibels);
    // This group's own linear gain and the product down the chain to the root.
    float Gain() const;
    float EffectiveGain() const;

    // Fires after any level of the owning mixer changed.
    rx::Observable<rx::Unit> OnMixerChanged() const { return _changed; }

  private:
    std::string _name;
    std::shared_ptr<AudioMixerGroup> _parent;
    std::shared_ptr<rx::Subject<rx::Unit>> _changed;
    float _volumeDecibels = 0.0f;
};

// A tree of groups under "Master" and the named parameters that drive their levels in dB.
class AudioMixer {
  public:
    static constexpr std::string_view MasterGroupName = "Master";

    AudioMixer();

    const std::shared_ptr<AudioMixerGroup>& Master() const { return _groups.front(); }
    // Throws std::invalid_argument for a taken name or a parent of another mixer.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name,
                                              const std::shared_ptr<AudioMixerGroup>& parent);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return _groups; }

    // Throws std::invalid_argument for a taken parameter name or a group of another mixer.
    void ExposeParameter(std::string name, const std::shared_ptr<AudioMixerGroup>& group);
    // False, and nothing changes, for a name that is not exposed.
    bool SetFloat(std::string_view parameter, float decibels);
    std::optional<float> GetFloat(std::string_view parameter) const;

    rx::Observable<rx::Unit> OnChanged() const { return _changed; }

  private:
    bool Owns(const std::shared_ptr<AudioMixerGroup>& group) const;

    std::shared_ptr<rx::Subject<rx::Unit>> _changed = std::make_shared<rx::Subject<rx::Unit>>();
    std::vector<std::shared_ptr<AudioMixerGroup>> _groups;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> _parameters;
};

}  // namespace engine::audio
