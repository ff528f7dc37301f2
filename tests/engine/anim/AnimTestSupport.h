/*
 * Lets animation tests control time by counting frames: Frame() runs the loop over a virtual clock
 * with a 1/60 s step, so 30 frames are half a second. Tests build objects with Create() or
 * BuildSkeleton(), step the loop, then measure the resulting pose with DegreesBetween().
 */
#pragma once

// A running frame loop and scene manager with the animation components registered, and helpers that
// build bones and compare poses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/HumanoidBones.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/render/components/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine::anim::testing {

// Rounding can push the cosine slightly past 1, where acos gives NaN, hence the clamp. Neither
// vector may be zero, as it could not be normalised.
inline float DegreesBetween(const glm::vec3& a, const glm::vec3& b) {
    const float cosine = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

// Expects unit quaternions. q and -q are the same rotation, so the sign of the dot product is
// dropped, and the angle is twice the arc cosine: a dot of 0.7071 means 90 degrees.
inline float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class AnimFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    AnimFixture() {
        RegisterAnimComponents(registry);
        render::RegisterRenderComponents(registry);
        manager = std::make_unique<scene::SceneManager>(
            loop, scene::SceneManagerOptions{std::filesystem::path(QF_SOURCE_DIR) / "content", &registry});
    }
    // Destroys the scene manager while the loop and registry it was given still exist.
    ~AnimFixture() override { manager.reset(); }

    scene::GameObject& Create(const std::string& name, scene::GameObject* parent = nullptr,
                              const glm::vec3& localPosition = glm::vec3(0.0f)) {
        scene::GameObject& object =
            manager->CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
        object.GetTransform().SetLocalPosition(localPosition);
        return object;
    }

    // The contract's skeleton in rest pose under `root`: hips 1 m up, limbs hanging, +z forward.
    void BuildSkeleton(scene::GameObject& root) {
        // Offsets are local and add up along the chain: the spine joints sit at 1.1 and 1.25 m,
        // the neck at 1.45 m and the head at 1.55 m above the root.
        auto& hips = Create("Hips", &root, {0, 1.0f, 0});
        auto& spine = Create("Spine", &hips, {0, 0.1f, 0});
        auto& spine1 = Create("Spine1", &spine, {0, 0.15f, 0});
        auto& neck = Create("Neck", &spine1, {0, 0.2f, 0});
        Create("Head", &neck, {0, 0.1f, 0});
        // Left is -x and right is +x. Each leg ends at 1 - 0.05 - 0.44 - 0.43 = 0.08 m, the height
        // of the foot joint.
        for (float side : {-1.0f, 1.0f}) {
            const std::string prefix = side < 0 ? "Left" : "Right";
            auto& shoulder = Create(prefix + "Shoulder", &spine1, {side * 0.07f, 0.17f, 0});
            auto& arm = Create(prefix + "Arm", &shoulder, {side * 0.12f, 0, 0});
            auto& foreArm = Create(prefix + "ForeArm", &arm, {0, -0.28f, 0});
            Create(prefix + "Hand", &foreArm, {0, -0.25f, 0});
            auto& upLeg = Create(prefix + "UpLeg", &hips, {side * 0.1f, -0.05f, 0});
            auto& leg = Create(prefix + "Leg", &upLeg, {0, -0.44f, 0});
            Create(prefix + "Foot", &leg, {0, -0.43f, 0});
        }
    }

    void Frame(int count = 1) { loop.Run(count); }

    // Declaration order matters: the loop is built from the clock, the guard from the loop, and
    // the manager is created last, in the constructor body. Destruction runs the other way round.
    scene::ComponentRegistry registry;
    std::shared_ptr<loop::VirtualClock> clock = std::make_shared<loop::VirtualClock>(kFrame);
    loop::FrameLoop loop{{clock}};
    loop::FrameLoop::CurrentGuard guard{loop};
    std::unique_ptr<scene::SceneManager> manager;
};

}  // namespace engine::anim::testing
