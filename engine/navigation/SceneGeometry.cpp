/*
 * Turns the box colliders of the loaded scenes into input for a navmesh build.
 * BuildFromLoadedScenes gathers from the world's own scenes, passes the result straight to Build
 * and returns Build's string unchanged.
 */
#include "engine/navigation/SceneGeometry.h"

#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"

namespace engine::navigation {

NavMeshGeometry GatherSceneGeometry(const scene::SceneManager& scenes, std::uint32_t layerMask) {
    NavMeshGeometry geometry;
    for (physics::BoxCollider* box : scenes.FindObjectsOfType<physics::BoxCollider>()) {
        if (!box->Enabled() || box->IsTrigger()) continue;
        scene::GameObject& object = box->GetGameObject();
        // Layer 3 tests bit 8, so a mask of 8 keeps that layer alone. The layer must lie in 0 to
        // 31, or the shift is undefined.
        if ((layerMask & (std::uint32_t{1} << object.Layer())) == 0) continue;
        const physics::Rigidbody* body = object.GetComponent<physics::Rigidbody>();
        if (body && body->Enabled()) continue;
        geometry.AddBox(object.GetTransform().LocalToWorldMatrix(), box->Center(), box->Size());
    }
    return geometry;
}

// Here rather than with the world, so that only users of scene building link the physics module.
std::string NavigationWorld::BuildFromLoadedScenes(const NavMeshSettings& settings, std::uint32_t layerMask) {
    return Build(GatherSceneGeometry(_scenes, layerMask), settings);
}

}  // namespace engine::navigation
