/*
 * Sets up and tears down the environment that scene component tests run in, and gives them helpers
 * to build objects. The component types are registered before the scene manager takes the
 * registry, and the UI system is attached to the loop last. Tests can build a canvas while it is
 * inactive, activate it, and then run frames to let the components update. Teardown releases the
 * UI system and the manager before the loop they work with.
 */
#pragma once

// A running frame loop with a scene manager over a temporary content folder, the repository's
// sprite sheets, the UI system hooked into the loop, and a 1080×1920 screen, for the
// foundation's scene components.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/device/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/render/components/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/components/FoundationUiComponents.h"

namespace qf::uitesting {

class UiSceneFixture : public ::testing::Test {
  protected:
    UiSceneFixture() {
        RegisterFoundationUiComponents(&registry);
        engine::render::RegisterRenderComponents(registry);
        static int fixtures = 0;
        // The process id keeps test programs that run at the same time apart, and the counter does
        // so for fixtures within one process.
        folder = std::filesystem::temp_directory_path() /
                 ("qf-foundation-ui-" + std::to_string(::getpid()) + "-" + std::to_string(++fixtures));
        std::filesystem::create_directories(folder);
        const std::filesystem::path content = std::filesystem::path(QF_SOURCE_DIR) / "content";
        // The sprite library is shared by the whole process, so what earlier tests loaded is
        // cleared first.
        engine::ui::SpriteLibrary::Global().Clear();
        engine::ui::SpriteLibrary::Global().LoadFolder(content / "ui", content);
        manager = std::make_unique<engine::scene::SceneManager>(
            loop, engine::scene::SceneManagerOptions{folder, &registry});
        ui->Attach(loop);
    }

    ~UiSceneFixture() override {
        // Both are released by hand so that they are gone before the folder is removed; as members
        // they would otherwise be destroyed only after this body.
        ui.reset();
        manager.reset();
        std::filesystem::remove_all(folder);
    }

    // Loads a scene file of that text in place of what is loaded.
    void LoadScene(const std::string& json) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the scene is loaded.
        std::ofstream(folder / "scene.json") << json;
        manager->RegisterScene(0, "scene.json");
        manager->LoadSceneNow(0);
    }

    engine::scene::GameObject& Find(const std::string& path) {
        engine::scene::GameObject* found = manager->Find(path);
        if (!found) throw std::runtime_error("no object at " + path);
        return *found;
    }

    engine::scene::GameObject& Create(const std::string& name, engine::scene::GameObject* parent = nullptr) {
        return manager->CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
    }

    // A screen-space canvas with a 1080×1920 scaler; inactive until the test activates it.
    engine::scene::GameObject& MakeCanvas(const std::string& name = "Canvas") {
        engine::scene::GameObject& object = Create(name);
        object.SetActive(false);
        object.AddComponent<engine::ui::RectTransform>();
        object.AddComponent<engine::ui::Canvas>();
        object.AddComponent<engine::ui::CanvasScaler>();
        return object;
    }

    engine::ui::RectTransform& MakeRect(const std::string& name, engine::scene::GameObject& parent) {
        return Create(name, &parent).AddComponent<engine::ui::RectTransform>();
    }

    void Frames(int count) { loop.Run(count); }

    std::filesystem::path folder;
    engine::device::Screen::Override screen{1080, 1920};
    engine::scene::ComponentRegistry registry;
    // Declared before the guard, the manager and the UI system, which use it: members are
    // destroyed in reverse order, so the loop outlives them.
    engine::loop::FrameLoop loop{{std::make_shared<engine::loop::VirtualClock>(1.0 / 60)}};
    engine::loop::FrameLoop::CurrentGuard current{loop};
    std::unique_ptr<engine::scene::SceneManager> manager;
    std::unique_ptr<engine::ui::UiSystem> ui = std::make_unique<engine::ui::UiSystem>();
};

}  // namespace qf::uitesting
