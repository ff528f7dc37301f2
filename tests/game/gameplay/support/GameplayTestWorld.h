#pragma once

// What every gameplay test world stands on: a frame loop on the virtual clock at 50 frames a
// second (one physics step per frame) made current, a scene manager over a temporary content
// folder, and of the physics world, the navigation world, the headless UI and the repository's
// authored content whatever the world asks for. A world leaves out what its tests do not use, so
// that nothing they did not ask for runs in their frames.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/AnimComponents.h"
#include "engine/device/Screen.h"
#include "engine/di/Container.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/components/FoundationUiComponents.h"
#include "game/foundation/logging/ILogger.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/gameplay/character/AbstractCharacter.h"
#include "game/gameplay/effects/EffectComponents.h"
#include "game/gameplay/enemies/EnemyComponents.h"
#include "game/gameplay/lineofsight/LineOfSightComponents.h"
#include "game/gameplay/projectiles/ProjectileView.h"
#include "game/ui/UiFrameworkComponents.h"
#include "tests/support/RecordingLogger.h"

namespace qf::gameplaytesting {

// The components of the game's gameplay scenes that the level worlds share: physics, animation,
// rendering, UI, effects, sight cones, characters and enemies.
inline void RegisterGameplaySceneComponents(engine::scene::ComponentRegistry& registry) {
    engine::physics::RegisterPhysicsComponents(registry);
    engine::anim::RegisterAnimComponents(registry);
    engine::render::RegisterRenderComponents(registry);
    engine::ui::RegisterUiComponents(&registry);
    RegisterFoundationUiComponents(&registry);
    RegisterUiFrameworkComponents(registry);
    RegisterEffectComponents(registry);
    RegisterLineOfSightComponents(registry);
    RegisterEnemyComponents(registry);
    RegisterGameplayComponents(registry);
}

// Every logger the scene's objects resolve records instead of printing.
inline void BindRecordingLogger(engine::di::Container& container) {
    container.Bind<ILogger>().FromMethod(
        [](engine::di::Container&) { return std::make_shared<qf::testing::RecordingLogger>(); });
}

// A JSON array of the vector's components, for scene text.
inline std::string JsonVec(glm::vec3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// Turns a spawned bullet towards `to` and pushes it with `force`, as a character's shot is.
inline ProjectileView& LaunchBullet(engine::scene::GameObject& bullet, AbstractCharacter* shooter,
                                    glm::vec3 to, float force) {
    bullet.GetTransform().LookAt(to);
    auto* projectile = bullet.GetComponent<ProjectileView>();
    projectile->SetShooter(shooter);
    bullet.GetComponent<engine::physics::Rigidbody>()->AddForce(bullet.GetTransform().Forward() * force);
    return *projectile;
}

class GameplayTestWorld : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.02f;

    // What a world builds over its frame loop and scene manager, combined with |.
    enum Parts : unsigned {
        kLoopAndScenes = 0,
        kPhysics = 1u << 0,
        kNavigation = 1u << 1,
        // A portrait 1080 x 1920 screen and a UI system without a window.
        kHeadlessUi = 1u << 2,
        // The repository's templates and UI content, copied into the content folder.
        kAuthoredContent = 1u << 3,
    };

    // `folderPrefix` starts the temporary content folder's name, to tell the worlds' folders apart;
    // `frameSeconds` is how far the virtual clock moves a frame, the fixed step stays kFrame.
    GameplayTestWorld(engine::scene::ComponentRegistry& registry, const std::string& folderPrefix,
                      unsigned parts, double frameSeconds = kFrame)
        : _folder(MakeFolder(folderPrefix)),
          clock(std::make_shared<engine::loop::VirtualClock>(frameSeconds)),
          loop(engine::loop::FrameLoopOptions{clock, kFrame, 8}),
          current(loop) {
        if (parts & kHeadlessUi) {
            // The canvases lay out against this screen.
            screen.emplace(1080, 1920);
            ui = std::make_unique<engine::ui::UiSystem>();
        }
        if (parts & kAuthoredContent) {
            for (const char* part : {"templates", "ui"}) {
                std::filesystem::copy(std::filesystem::path(QF_SOURCE_DIR) / "content" / part, _folder / part,
                                      std::filesystem::copy_options::recursive);
            }
        }
        manager = std::make_unique<engine::scene::SceneManager>(
            loop, engine::scene::SceneManagerOptions{_folder, &registry});
        if (parts & kPhysics) physics = std::make_unique<engine::physics::PhysicsWorld>(loop, *manager);
        if (parts & kNavigation)
            navigation = std::make_unique<engine::navigation::NavigationWorld>(loop, *manager);
    }

    ~GameplayTestWorld() override {
        EndWorlds();
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

    // The worlds go before the scenes they watch, the scenes before the UI. A world with more to
    // end after them (its root container) calls this first.
    void EndWorlds() {
        navigation.reset();
        physics.reset();
        manager.reset();
        ui.reset();
    }

    void Write(const std::string& file, const std::string& text) const {
        const std::filesystem::path path = _folder / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    // This scene text as scene `index`, loaded in place of the current one.
    engine::scene::Scene& LoadSceneText(int index, const std::string& file, const std::string& text) {
        Write(file, text);
        manager->RegisterScene(index, file);
        return manager->LoadSceneNow(index);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    // Runs frames until the condition holds; false when it never did within the limit.
    template <class Condition>
    bool RunUntil(Condition condition, float limitSeconds = 10) {
        const int limit = static_cast<int>(std::lround(limitSeconds / kFrame));
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            loop.RunFrame();
        }
        return condition();
    }

  private:
    static std::filesystem::path MakeFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }

    std::filesystem::path _folder;

  protected:
    std::optional<engine::device::Screen::Override> screen;
    std::shared_ptr<engine::loop::VirtualClock> clock;
    engine::loop::FrameLoop loop;
    engine::loop::FrameLoop::CurrentGuard current;
    std::unique_ptr<engine::ui::UiSystem> ui;
    std::unique_ptr<engine::scene::SceneManager> manager;
    std::unique_ptr<engine::physics::PhysicsWorld> physics;
    std::unique_ptr<engine::navigation::NavigationWorld> navigation;
};

}  // namespace qf::gameplaytesting
