#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"

namespace engine::di {
class Container;
}

namespace qf {

// An audio source placed in content. Authored: the clip by name ("" for none), volume, pitch,
// loop, whether it starts when enabled, and the mixer group it plays through, looked up in the
// mixer of the injected IAudioConfig ("" plays outside the mixer).
class AudioSourceComponent : public engine::scene::Component {
  public:
    // On the current audio system.
    AudioSourceComponent();
    ~AudioSourceComponent() override;

    static void DescribeFields(engine::scene::FieldList<AudioSourceComponent>& fields);

    const std::shared_ptr<engine::audio::AudioSource>& Source() const { return _source; }

    void Inject(engine::di::Container& container) override;

  private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<engine::audio::AudioSource> _source;
    std::string _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = false;
    std::string _output;
};

}  // namespace qf
