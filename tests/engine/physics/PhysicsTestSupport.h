/*
 * Gives the physics tests a fixture that owns the loop, the scene and the world, plus helpers that
 * build objects with colliders and bodies. Frame drives the loop, contact messages reach the
 * ContactLog components, and these append to a journal shared by the whole process. The fixture
 * clears that journal at both ends of a test, so entries do not leak from one test into the next.
 */
#pragma once

// A running frame loop with a scene manager and a physics world, and a component that logs contacts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine::physics::testing {

// "<object>:trigger:<other>", "<object>:collision:<tag>", and what the fixture's phase hooks note.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> entries;
    return entries;
}

class ContactLog : public scene::Component {
  public:
    std::vector<scene::Collision> collisions;
    int triggers = 0;

  protected:
    void OnTriggerEnter(scene::GameObject& other) override {
        ++triggers;
        Journal().push_back(Name() + ":trigger:" + other.Name());
    }
    // Logs the other object's tag where triggers log its name, so tests that read collision
    // entries have to tag their objects. The Collision is copied because tests inspect it after
    // the callback has returned.
    void OnCollisionEnter(const scene::Collision& collision) override {
        collisions.push_back(collision);
        Journal().push_back(Name() + ":collision:" + collision.tag);
    }
};

inline scene::ComponentRegistry& Registry() {
    static scene::ComponentRegistry registry;
    // A static's initializer runs once, so later calls, one per fixture, do not register the same
    // types again.
    static const bool registered = [] {
        RegisterPhysicsComponents(registry);
        registry.Register<ContactLog>("ContactLog");
        return true;
    }();
    (void)registered;
    return registry;
}

class TempFolder {
  public:
    TempFolder() {
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and the finished
        // path is read back from the same string.
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-physics-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(_path / file, std::ios::binary | std::ios::trunc) << text;
    }

  private:
    std::filesystem::path _path;
};

// One fixed step per frame (both 1/50 s).
class PhysicsFixture : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;

    PhysicsFixture()
        : clock(std::make_shared<loop::VirtualClock>(kStep)),
          loop(loop::FrameLoopOptions{clock, kStep, 8}),
          guard(loop),
          scenes(std::make_unique<scene::SceneManager>(
              loop, scene::SceneManagerOptions{folder.Path(), &Registry()})),
          world(std::make_unique<PhysicsWorld>(loop, *scenes)) {
        Journal().clear();
    }

    ~PhysicsFixture() override {
        // The world was built on the scene manager, so it goes first. Both go before the clear, so
        // that anything logged during teardown is dropped too.
        world.reset();
        scenes.reset();
        Journal().clear();
    }

    void Frame(int count = 1) { loop.Run(count); }

    std::vector<std::string> TakeJournal() {
        std::vector<std::string> entries = std::move(Journal());
        // A moved-from vector has unspecified contents; the clear is what guarantees an empty
        // journal.
        Journal().clear();
        return entries;
    }

    scene::GameObject& Object(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                              scene::Transform* parent = nullptr) {
        scene::GameObject& object = scenes->CreateGameObject(name, parent);
        object.GetTransform().SetPosition(position);
        return object;
    }

    BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                     const std::string& tag = scene::GameObject::Untagged) {
        scene::GameObject& object = Object(name, position);
        object.SetTag(tag);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }

    // A floor whose top is at y = 0.
    BoxCollider& Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, "Floor"); }

    CharacterController& Character(const std::string& name, const glm::vec3& position) {
        return Object(name, position).AddComponent<CharacterController>();
    }

    Rigidbody& Body(scene::GameObject& object, float mass = 1, bool gravity = true) {
        auto& body = object.AddComponent<Rigidbody>();
        body.SetMass(mass);
        body.SetUseGravity(gravity);
        return body;
    }

    // Members are built in this order and destroyed in reverse. The scene manager needs the
    // folder's path and the loop, and the guard has to end before the loop it was given.
    TempFolder folder;
    std::shared_ptr<loop::VirtualClock> clock;
    loop::FrameLoop loop;
    loop::FrameLoop::CurrentGuard guard;
    std::unique_ptr<scene::SceneManager> scenes;
    std::unique_ptr<PhysicsWorld> world;
};

// Measures the length of the difference, not each component, and accepts a distance equal to the
// tolerance.
MATCHER_P2(NearVec, expected, tolerance, "") { return glm::length(arg - expected) <= tolerance; }

}  // namespace engine::physics::testing
