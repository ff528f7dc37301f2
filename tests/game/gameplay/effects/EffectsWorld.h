#pragma once

// The gameplay test world with the effect components registered and no physics, for tests that
// play effects frame by frame.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/effects/EffectComponents.h"
#include "tests/game/gameplay/support/GameplayTestWorld.h"

namespace qf::effecttesting {

inline engine::scene::ComponentRegistry& Registry() {
    static engine::scene::ComponentRegistry registry;
    [[maybe_unused]] static const bool registered = [] {
        RegisterEffectComponents(registry);
        registry.Register<engine::render::MeshRenderer>("MeshRenderer");
        registry.Register<engine::anim::Animator>("Animator");
        return true;
    }();
    return registry;
}

class EffectsWorld : public gameplaytesting::GameplayTestWorld {
  protected:
    EffectsWorld() : GameplayTestWorld(Registry(), "qf-effects", kLoopAndScenes, 0.02) {}

    // A live copy of the template's root, awake in the active scene.
    engine::scene::GameObject& Spawn(const std::string& file) {
        return manager.Instantiate(manager.LoadTemplate(file));
    }

    // Runs frames until the condition holds, at most `limit` of them; returns the scaled time run.
    template <class Condition>
    float RunUntil(Condition condition, int limit = 200) {
        float elapsed = 0;
        for (int i = 0; i < limit && !condition(); ++i) {
            loop.RunFrame();
            elapsed += loop.DeltaTime();
        }
        return elapsed;
    }

    void RunFrames(int frames) { Frames(frames); }

    // These tests hold the scene manager as an object.
    engine::scene::SceneManager& manager = *GameplayTestWorld::manager;
};

}  // namespace qf::effecttesting
