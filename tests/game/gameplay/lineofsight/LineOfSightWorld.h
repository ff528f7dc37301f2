#pragma once

// A frame loop, a scene manager over a temporary content folder and a physics world, with the
// line-of-sight, render and physics components registered: scenes with a viewer and walls.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/lineofsight/LineOfSightComponents.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"

namespace qf::sighttesting {

inline engine::scene::ComponentRegistry& Registry() {
    static engine::scene::ComponentRegistry registry;
    static const bool registered = [] {
        RegisterLineOfSightComponents(registry);
        engine::physics::RegisterPhysicsComponents(registry);
        registry.Register<engine::render::MeshRenderer>("MeshRenderer");
        return true;
    }();
    (void)registered;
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
    auto vec = [](glm::vec3 v) {
        return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
    };
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + vec(center) + "}" + objectKeys +
           R"(, "components": [{"type": "BoxCollider", "fields": {"_size": )" + vec(size) +
           (colliderFields.empty() ? "" : ", " + colliderFields) + "}}]}";
}

class LineOfSightWorld : public ::testing::Test {
  protected:
    LineOfSightWorld()
        : _folder(MakeFolder()),
          clock(std::make_shared<engine::loop::VirtualClock>(0.02)),
          loop(engine::loop::FrameLoopOptions{clock, 0.02f, 8}),
          guard(loop),
          manager(loop, engine::scene::SceneManagerOptions{_folder, &Registry()}),
          physics(loop, manager) {}

    ~LineOfSightWorld() override {
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

    void Write(const std::string& file, const std::string& text) const {
        const std::filesystem::path path = _folder / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    // Loads a scene of these objects (JSON, comma separated) in place of the current one.
    engine::scene::Scene& LoadScene(const std::string& objects,
                                    const std::string& file = "scenes/Sight.json") {
        Write(file, R"({"objects": [)" + objects + "]}");
        manager.RegisterScene(++_sceneIndex, file);
        return manager.LoadSceneNow(_sceneIndex);
    }

    // The first cone of the loaded scene.
    LineOfSightView& Cone() { return *manager.GetActiveScene()->FindObjectOfType<LineOfSightView>(); }

  private:
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-sight-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }

    std::filesystem::path _folder;
    int _sceneIndex = 100;

  protected:
    std::shared_ptr<engine::loop::VirtualClock> clock;
    engine::loop::FrameLoop loop;
    engine::loop::FrameLoop::CurrentGuard guard;
    engine::scene::SceneManager manager;
    engine::physics::PhysicsWorld physics;
};

}  // namespace qf::sighttesting
