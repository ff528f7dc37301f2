/*
 * Registers a component type by name; on Awake the component asks its scene manager to keep its
 * object.
 */
#include "game/foundation/container/PersistAcrossScenes.h"

#include "engine/scene/SceneManager.h"

namespace qf {

void PersistAcrossScenes::Register(engine::scene::ComponentRegistry& registry) {
    registry.Register<PersistAcrossScenes>("PersistAcrossScenes");
}

void PersistAcrossScenes::Awake() { Manager().DontDestroyOnLoad(GetGameObject()); }

}  // namespace qf
