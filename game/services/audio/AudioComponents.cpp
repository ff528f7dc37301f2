/*
 * Registers the two audio component classes under fixed names; content has to use exactly these
 * strings to create them.
 */
#include "game/services/audio/AudioComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/services/audio/AudioPlayer.h"
#include "game/services/audio/AudioSourceComponent.h"

namespace qf {

void RegisterAudioComponents(engine::scene::ComponentRegistry& registry) {
    registry.Register<AudioSourceComponent>("AudioSource");
    registry.Register<AudioPlayer>("AudioPlayer");
}

}  // namespace qf
