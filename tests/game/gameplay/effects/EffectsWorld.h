#pragma once

// A running frame loop and a scene manager over a temporary content folder, with the effect
// components registered, for tests that play effects frame by frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/effects/EffectComponents.h"

namespace qf::effecttesting {

inline engine::scene::ComponentRegistry& Registry() {
    static engine::scene::ComponentRegistry registry;
    static const bool registered = [] {
        RegisterEffectComponents(registry);
        registry.Register<engine::render::MeshRenderer>("MeshRenderer");
        registry.Register<engine::anim::Animator>("Animator");
        return true;
    }();
    (void)registered;
    return registry;
}

class EffectsWorld : public ::testing::Test {
  protected:
    static constexpr double kFrame = 0.02;

    EffectsWorld()
        : _folder(MakeFolder()),
          clock(std::make_shared<engine::loop::VirtualClock>(kFrame)),
          loop(engine::loop::FrameLoopOptions{clock, 0.02f, 8}),
          guard(loop),
          manager(loop, engine::scene::SceneManagerOptions{_folder, &Registry()}) {}

    ~EffectsWorld() override {
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

    void Write(const std::string& file, const std::string& text) const {
        const std::filesystem::path path = _folder / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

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

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) loop.RunFrame();
    }

  private:
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-effects-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }

    std::filesystem::path _folder;

  protected:
    std::shared_ptr<engine::loop::VirtualClock> clock;
    engine::loop::FrameLoop loop;
    engine::loop::FrameLoop::CurrentGuard guard;
    engine::scene::SceneManager manager;
};

}  // namespace qf::effecttesting
