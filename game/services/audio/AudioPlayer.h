#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/services/audio/AudioSourceComponent.h"
#include "game/services/audio/IAudioPlayer.h"

namespace qf {

// The owner of the game's audio sources, on the root template: the music, the effect sources
// used in turn, and the footsteps loop.
class AudioPlayer : public engine::scene::Component, public IAudioPlayer {
  public:
    using Interfaces = std::tuple<IAudioPlayer>;
    using SourceHandle = engine::scene::Handle<AudioSourceComponent>;

    static void DescribeFields(engine::scene::FieldList<AudioPlayer>& fields);

    // For a player built in code rather than content.
    void SetSources(SourceHandle music, std::vector<SourceHandle> sfx, SourceHandle stepsSfx);

    std::shared_ptr<engine::audio::AudioSource> Music() const override { return SourceOf(_music); }
    std::shared_ptr<engine::audio::AudioSource> StepsSfx() const override { return SourceOf(_stepsSfx); }
    void PlaySfx(std::shared_ptr<const engine::audio::AudioClip> clip, float volume, float pitch) override;

  private:
    static std::shared_ptr<engine::audio::AudioSource> SourceOf(const SourceHandle& handle);

    SourceHandle _music;
    std::vector<SourceHandle> _sfx;
    SourceHandle _stepsSfx;
    int _audioSourceIndex = 0;
    bool _reportedNoSources = false;
};

}  // namespace qf
