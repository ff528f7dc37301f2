#pragma once

// A running frame loop on a virtual clock, a scene manager over the repository's content (or a
// folder of the test's own) and a UI system on a 1080×1920 headless screen, for the toast,
// dialog, floating-text, glow and scroll-list tests. Doubles live in their own namespace so
// other test files of this program may use the same names.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/Screen.h"
#include "engine/di/Container.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/ui/UiFrameworkComponents.h"
#include "game/ui/WidgetComponents.h"
#include "game/ui/blockers/IRaycastBlockerService.h"
#include "game/ui/panels/PanelManagementService.h"
#include "tests/support/RecordingLogger.h"

namespace qf::widgettesting {

using qf::testing::RecordingLogger;

// Counts the ids it hands out and holds.
class CountingBlocker : public IRaycastBlockerService {
  public:
    int Block() override {
        held.push_back(++issued);
        return issued;
    }
    void Remove(int blockerId) override { std::erase(held, blockerId); }
    void ClearAll() override { held.clear(); }
    bool IsBlocked() const override { return !held.empty(); }

    int issued = 0;
    std::vector<int> held;
};

inline const std::string& RepositoryContent() {
    static const std::string folder = std::string(QF_SOURCE_DIR) + "/content";
    return folder;
}

class WidgetWorld : public ::testing::Test {
  protected:
    // 20 frames a second, so the durations of the widgets fall on frame boundaries.
    static constexpr double kFrame = 0.05;

    // Empty: the repository's content.
    explicit WidgetWorld(std::filesystem::path contentRoot = {}) : _ownFolder(contentRoot) {
        engine::ui::RegisterUiComponents(&registry);
        RegisterUiFrameworkComponents(registry);
        RegisterWidgetComponents(&registry);
        engine::ui::SpriteLibrary::Global().Clear();
        manager = std::make_unique<engine::scene::SceneManager>(
            loop,
            engine::scene::SceneManagerOptions{
                contentRoot.empty() ? std::filesystem::path(RepositoryContent()) : contentRoot, &registry});
    }

    ~WidgetWorld() override {
        rootScope->Dispose();
        container->DropInstances();
        ui.reset();
        manager.reset();
        if (!_ownFolder.empty()) {
            std::error_code error;
            std::filesystem::remove_all(_ownFolder, error);
        }
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    // Whole frames covering the seconds.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    // What panels need from the root context: its scope, a logger per request, the panel
    // service and an input blocker that counts.
    void BindRootServices() {
        container->Bind<IDisposer>().FromInstance(std::static_pointer_cast<IDisposer>(rootScope));
        container->Bind<ILogger>().FromMethod(
            [](engine::di::Container&) { return std::make_shared<RecordingLogger>(); });
        container->Bind<IRaycastBlockerService>().FromInstance(
            std::static_pointer_cast<IRaycastBlockerService>(blocker));
        panels = std::make_shared<PanelManagementService>(rootScope, std::make_shared<RecordingLogger>());
        container->Bind<IPanelManagementService>().FromInstance(
            std::static_pointer_cast<IPanelManagementService>(panels));
        panels->Initialize();
    }

    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-widgets-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }

    void Write(const std::string& file, const std::string& text) const {
        const std::filesystem::path path = std::filesystem::path(manager->ContentRoot()) / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    engine::device::Screen::Override screen{1080, 1920};
    engine::scene::ComponentRegistry registry;
    engine::loop::FrameLoop loop{{std::make_shared<engine::loop::VirtualClock>(kFrame)}};
    engine::loop::FrameLoop::CurrentGuard current{loop};
    std::unique_ptr<engine::scene::SceneManager> manager;
    std::unique_ptr<engine::ui::UiSystem> ui = std::make_unique<engine::ui::UiSystem>();
    std::shared_ptr<engine::di::Container> container = engine::di::Container::Create();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<Disposer> rootScope = std::make_shared<Disposer>();
    std::shared_ptr<CountingBlocker> blocker = std::make_shared<CountingBlocker>();
    std::shared_ptr<PanelManagementService> panels;

  private:
    std::filesystem::path _ownFolder;
};

}  // namespace qf::widgettesting
