#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/startup/StartupComponents.h"
#include "tests/engine/services/ServicesTestSupport.h"
#include "tests/game/startup/GameWorld.h"

namespace qf::startup_testing {

// A content folder of the test's own (optionally seeded with authored folders), a frame loop on
// the virtual clock and a scene manager over both, with the start-up's components registered.
class ContentFolder {
  public:
    ContentFolder() {
        RegisterStartupComponents(registry);
        engine::scene::SceneManagerOptions options;
        options.contentRoot = folder.Path();
        options.registry = &registry;
        scenes = std::make_unique<engine::scene::SceneManager>(loop, options);
    }
    ~ContentFolder() { scenes.reset(); }

    void CopyAuthored(const std::string& subfolder) {
        std::filesystem::copy(AuthoredContent() / subfolder, folder.Path() / subfolder,
                              std::filesystem::copy_options::recursive);
    }
    void Write(const std::string& file, const std::string& text) const {
        WriteText(folder.Path() / file, text);
    }
    const std::filesystem::path& Root() const { return folder.Path(); }

    engine::services::testing::TemporaryFolder folder;
    engine::loop::FrameLoop loop{{.clock = std::make_shared<engine::loop::VirtualClock>(1.0 / 60.0)}};
    engine::loop::FrameLoop::CurrentGuard current{loop};
    engine::scene::ComponentRegistry registry;
    std::unique_ptr<engine::scene::SceneManager> scenes;
};

}  // namespace qf::startup_testing
