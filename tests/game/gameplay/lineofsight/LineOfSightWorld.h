#pragma once

// The gameplay test world with its physics world and the line-of-sight, render and physics
// components registered: scenes with a viewer and walls.

#include <string>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/lineofsight/LineOfSightComponents.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"
#include "tests/game/gameplay/support/GameplayTestWorld.h"

namespace qf::sighttesting {

inline engine::scene::ComponentRegistry& Registry() {
    static engine::scene::ComponentRegistry registry;
    [[maybe_unused]] static const bool registered = [] {
        RegisterLineOfSightComponents(registry);
        engine::physics::RegisterPhysicsComponents(registry);
        registry.Register<engine::render::MeshRenderer>("MeshRenderer");
        return true;
    }();
    return registry;
}

// A viewer at the origin facing +z, its rays 1 above the floor; `fields` are added to the cone's.
inline std::string Viewer(const std::string& fields = "") {
    return R"({"id": "viewer", "name": "Viewer", "components": [
        {"type": "MeshRenderer", "fields": {"_mesh": "Fan", "_shader": "Unlit", "_transparent": true}},
        {"type": "LineOfSightView", "fields": {"_raycastOriginOffset": [0, 1, 0])" +
           (fields.empty() ? "" : ", " + fields) + "}}]}";
}

// A solid box; `extra` may add keys to the object (a layer) or fields to the collider.
inline std::string Box(const std::string& name, glm::vec3 center, glm::vec3 size,
                       const std::string& objectKeys = "", const std::string& colliderFields = "") {
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + gameplaytesting::JsonVec(center) +
           "}" + objectKeys + R"(, "components": [{"type": "BoxCollider", "fields": {"_size": )" +
           gameplaytesting::JsonVec(size) + (colliderFields.empty() ? "" : ", " + colliderFields) + "}}]}";
}

class LineOfSightWorld : public gameplaytesting::GameplayTestWorld {
  protected:
    LineOfSightWorld() : GameplayTestWorld(Registry(), "qf-sight", kPhysics, 0.02) {}

    // Loads a scene of these objects (JSON, comma separated) in place of the current one.
    engine::scene::Scene& LoadScene(const std::string& objects,
                                    const std::string& file = "scenes/Sight.json") {
        return LoadSceneText(++_sceneIndex, file, R"({"objects": [)" + objects + "]}");
    }

    // The first cone of the loaded scene.
    LineOfSightView& Cone() { return *manager.GetActiveScene()->FindObjectOfType<LineOfSightView>(); }

    // These tests hold the scene manager as an object.
    engine::scene::SceneManager& manager = *GameplayTestWorld::manager;

  private:
    int _sceneIndex = 100;
};

}  // namespace qf::sighttesting
