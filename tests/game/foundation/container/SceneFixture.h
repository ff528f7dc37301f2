/*
 * Builds a fresh scene world for a test and tears it down again. The constructor makes a unique
 * folder, starts the loop and manager over it and writes one item template; ItemTemplate then
 * loads that template and returns its view component. ItemView records what the container does to
 * it, so tests can check injection and its timing. The component registry is shared by the
 * fixtures in a process, while the folder, loop and manager belong to one test.
 */
#pragma once

// A running frame loop, a scene manager over a temporary content folder and a view component,
// for the container helpers that deal in scene objects.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/di/Container.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/container/PersistAcrossScenes.h"

namespace qf::scenetesting {

class IItemView {
  public:
    virtual ~IItemView() = default;
    virtual int Injections() const = 0;
};

class ItemView : public engine::scene::Component, public IItemView {
  public:
    using Interfaces = std::tuple<IItemView>;

    // Counts calls as well as remembering the container, so a second injection of a reused view
    // would show up as 2.
    void Inject(engine::di::Container& container) override {
        injectedFrom = &container;
        ++injections;
    }
    int Injections() const override { return injections; }

    engine::di::Container* injectedFrom = nullptr;
    int injections = 0;
    bool injectedBeforeAwake = false;

  protected:
    // Takes a snapshot at Awake; an injection that comes later leaves the flag false.
    void Awake() override { injectedBeforeAwake = injections > 0; }
};

inline engine::scene::ComponentRegistry& Registry() {
    static engine::scene::ComponentRegistry registry;
    // A static initializer runs once, so the component types are registered a single time however
    // many fixtures ask for the registry.
    static const bool registered = [] {
        registry.Register<ItemView>("ItemView");
        PersistAcrossScenes::Register(registry);
        return true;
    }();
    (void)registered;
    return registry;
}

class SceneFixture : public ::testing::Test {
  protected:
    // Members are built in declaration order: the folder must exist before the manager gets its
    // path, and the loop before the guard and manager that refer to it. The template's height of 2
    // is what position checks in the tests rely on.
    SceneFixture()
        : _folder(MakeFolder()),
          clock(std::make_shared<engine::loop::VirtualClock>(0.02)),
          loop(engine::loop::FrameLoopOptions{clock, 0.02f, 8}),
          guard(loop),
          manager(loop, engine::scene::SceneManagerOptions{_folder, &Registry()}) {
        Write("templates/Item.json",
              R"({"objects": [{"name": "Item", "transform": {"position": [0, 2, 0]},
                                "components": [{"type": "ItemView"}]}]})");
    }

    ~SceneFixture() override {
        std::error_code error;
        // The overload with an error code reports failure without throwing, as an exception
        // leaving a destructor would end the process.
        std::filesystem::remove_all(_folder, error);
    }

    void Write(const std::string& file, const std::string& text) const {
        const std::filesystem::path path = _folder / file;
        // Creates "scenes" or "templates" on demand, since opening an output stream does not
        // create folders.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    engine::scene::Handle<ItemView> ItemTemplate() {
        return engine::scene::Handle<ItemView>(
            manager.LoadTemplate("templates/Item.json").GetComponent<ItemView>());
    }

  private:
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-views-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer, and
        // afterwards the pattern holds the real folder name.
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

}  // namespace qf::scenetesting
