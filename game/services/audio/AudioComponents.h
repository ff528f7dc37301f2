#pragma once

namespace engine::scene {
class ComponentRegistry;
}

namespace qf {

// Makes "AudioSource" and "AudioPlayer" known to content. Called at start, since nothing else
// references these classes by code early enough for a static registrar to be kept.
void RegisterAudioComponents(engine::scene::ComponentRegistry& registry);

}  // namespace qf
