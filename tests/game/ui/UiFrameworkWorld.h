/*
 * Gives panel tests a small game whose time moves when a test runs frames. The fixture's members
 * set up the screen, loop and UI system; its constructor then fills a temporary folder, registers
 * the component types and creates the scene manager that uses both. Tests add canvases and
 * rectangles, call BindRootServices if they need panels, and step time with Frames or Seconds. The
 * destructor ends the root scope first and removes the folder last. The capture classes hook into
 * process-wide handlers for as long as they live.
 */
#pragma once

// A running frame loop on a virtual clock at 20 frames a second, a scene manager over a copy of
// the repository's templates and sprites plus the test's own files, a UI system on a 1080×1920
// headless screen, and a root container with the panel service and the counted blocker, for the
// panel, blocker and button tests. Doubles live in their own namespace.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <exception>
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
#include "engine/task/UnobservedError.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/logging/Logger.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/ui/UiFrameworkComponents.h"
#include "game/ui/blockers/RaycastBlockerService.h"
#include "game/ui/panels/PanelManagementService.h"
#include "game/ui/panels/PanelPresenter.h"
#include "tests/support/RecordingLogger.h"

namespace qf::uiframeworktesting {

using qf::testing::RecordingLogger;

// Every entry of the app logger while it lives.
class AppLogCapture {
  public:
    // The handler writes to Messages through this object, so the destructor has to unsubscribe. An
    // entry is kept as its message and description joined by a bar; the log kind is dropped.
    AppLogCapture()
        : _subscription(Logger::Instance()->AddOnLogged(
              [this](LogKind, const std::string& message, const std::string& description) {
                  Messages.push_back(message + " | " + description);
              })) {}
    ~AppLogCapture() { _subscription->Dispose(); }

    std::vector<std::string> Messages;

  private:
    engine::rx::DisposablePtr _subscription;
};

// Faults of forgotten tasks while it lives.
class UnobservedErrors {
  public:
    // The handler is a process-wide setting. The destructor clears it and does not bring back an
    // earlier handler, so keep one of these alive at a time.
    UnobservedErrors() {
        engine::task::SetUnobservedErrorHandler([this](std::exception_ptr error) {
            // An exception_ptr has to be rethrown to be read. Something that is not a
            // std::exception is recorded as a question mark, so it still counts.
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& exception) {
                Messages.emplace_back(exception.what());
            } catch (...) {
                Messages.emplace_back("?");
            }
        });
    }
    ~UnobservedErrors() { engine::task::SetUnobservedErrorHandler(nullptr); }

    std::vector<std::string> Messages;
};

// Panel views of three types, so the registry has distinct keys.
class AlphaView : public PanelView {
  public:
    // Field lists are typed by the view, so each registered view has its own function that
    // forwards to the shared panel fields.
    static void DescribeFields(engine::scene::FieldList<AlphaView>& fields) {
        DescribePanelViewFields(fields);
    }
};
class BetaView : public PanelView {
  public:
    static void DescribeFields(engine::scene::FieldList<BetaView>& fields) {
        DescribePanelViewFields(fields);
    }
};
class GammaView : public PanelView {
  public:
    static void DescribeFields(engine::scene::FieldList<GammaView>& fields) {
        DescribePanelViewFields(fields);
    }
};
// Registered by no presenter.
class OrphanView : public PanelView {};

template <class TView>
class CountingPresenter : public PanelPresenter<TView> {
  public:
    CountingPresenter(std::shared_ptr<engine::di::Container> container, std::shared_ptr<IDisposer> disposer)
        : PanelPresenter<TView>(std::move(container), std::move(disposer)) {}

    // Goes up with each InitializeView call, so a test can tell whether a view was set up once or
    // again.
    int viewInitializations = 0;

  protected:
    void InitializeView() override { ++viewInitializations; }
};

using AlphaPresenter = CountingPresenter<AlphaView>;
using BetaPresenter = CountingPresenter<BetaView>;
using GammaPresenter = CountingPresenter<GammaView>;

// A type outside the three, OrphanView included, becomes "Other".
inline std::string ShortName(std::type_index type) {
    if (type == typeid(AlphaView)) return "Alpha";
    if (type == typeid(BetaView)) return "Beta";
    if (type == typeid(GammaView)) return "Gamma";
    return "Other";
}

class UiFrameworkWorld : public ::testing::Test {
  protected:
    // 20 frames a second: durations of 0.5 s are 10 frames.
    static constexpr double kFrame = 0.05;

    UiFrameworkWorld() : _folder(MakeFolder()) {
        // Copied so that Write can add or replace files without touching the repository.
        for (const char* part : {"templates", "ui"}) {
            std::filesystem::copy(std::filesystem::path(QF_SOURCE_DIR) / "content" / part, _folder / part,
                                  std::filesystem::copy_options::recursive);
        }
        // The game's layer order, as start-up sets it: the blockers' "Overlay" above the panels.
        engine::ui::SortingLayers::Configure({"MatchBar", "Effects", "Hud", "Panels", "Overlay"});
        engine::ui::RegisterUiComponents(&registry);
        RegisterUiFrameworkComponents(registry);
        registry.Register<AlphaView>("AlphaView");
        registry.Register<BetaView>("BetaView");
        registry.Register<GammaView>("GammaView");
        // The library is global, so sprites from an earlier test must not carry over.
        engine::ui::SpriteLibrary::Global().Clear();
        manager = std::make_unique<engine::scene::SceneManager>(
            loop, engine::scene::SceneManagerOptions{_folder, &registry});
    }

    // The order matters: the scope and container let go of services while the UI system and the
    // scene they work on still exist. Removing the folder takes an error code, so a failed delete
    // does not throw out of the destructor.
    ~UiFrameworkWorld() override {
        rootScope->Dispose();
        container->DropInstances();
        ui.reset();
        manager.reset();
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    // Rounded because binary division can fall just short: 0.35 / 0.05 comes out slightly below 7,
    // and cutting it would run 6 frames. Less than half a frame, such as 0.02 s, runs none.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    // Replaces the file if it exists. The stream is a temporary that closes at the end of its
    // statement, so the text is written out before the caller loads it.
    void Write(const std::string& file, const std::string& text) const {
        const std::filesystem::path path = _folder / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    template <class T>
    engine::scene::Handle<T> TemplateComponent(const std::string& file) {
        return engine::scene::Handle<T>(manager->LoadTemplate(file).GetComponent<T>());
    }

    // A root overlay canvas with the portrait reference scaler.
    engine::scene::GameObject& MakeCanvas(const std::string& name,
                                          const std::string& sortingLayer = "Default") {
        engine::scene::GameObject& object = manager->CreateGameObject(name);
        object.AddComponent<engine::ui::RectTransform>();
        object.AddComponent<engine::ui::Canvas>().SetSortingLayerName(sortingLayer);
        object.AddComponent<engine::ui::CanvasScaler>();
        return object;
    }

    // A rectangle of `size` whose pivot sits at `position` (canvas units from the lower left).
    engine::scene::GameObject& MakeRect(const std::string& name, engine::scene::GameObject& parent,
                                        glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
        engine::scene::GameObject& object = manager->CreateGameObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<engine::ui::RectTransform>();
        // With both anchors at one point, the size delta is the real size. Position {300, 400} and
        // size {200, 100} with the centred pivot cover x 200 to 400 and y 350 to 450.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return object;
    }

    engine::scene::GameObject& MakeImage(const std::string& name, engine::scene::GameObject& parent,
                                         glm::vec2 position, glm::vec2 size) {
        engine::scene::GameObject& object = MakeRect(name, parent, position, size);
        object.AddComponent<engine::ui::Image>();
        return object;
    }

    // The root services the panels need: the panel service, the counted blocker over the
    // authored overlay, a logger per request and the root scope.
    void BindRootServices() {
        container->Bind<IDisposer>().FromInstance(std::static_pointer_cast<IDisposer>(rootScope));
        container->Bind<ILogger>().FromMethod(
            [](engine::di::Container&) { return std::make_shared<RecordingLogger>(); });
        BindTemplate<RaycastBlockerView>(
            *container, TemplateComponent<RaycastBlockerView>("templates/blockers/RaycastBlocker.json"));
        container->BindInterfacesTo<RaycastBlockerService>().AsSingle();
        // Built by hand with serviceLogger, so a test can read what it logs; loggers from the
        // container are new for each request.
        panels = std::make_shared<PanelManagementService>(rootScope, serviceLogger);
        container->Bind<IPanelManagementService>().FromInstance(
            std::static_pointer_cast<IPanelManagementService>(panels));
        panels->Initialize();
        // The binding is single, so a later resolve from this container gives the same blocker and
        // its count covers their requests too.
        blocker = container->Resolve<IRaycastBlockerService>();
    }

    // Declared first, so the size is set before the UI system is built and stays until the other
    // members are gone.
    engine::device::Screen::Override screen{1080, 1920};
    engine::scene::ComponentRegistry registry;
    engine::loop::FrameLoop loop{{std::make_shared<engine::loop::VirtualClock>(kFrame)}};
    // Declared after loop, so it is released before the loop it refers to.
    engine::loop::FrameLoop::CurrentGuard current{loop};
    std::unique_ptr<engine::scene::SceneManager> manager;
    std::unique_ptr<engine::ui::UiSystem> ui = std::make_unique<engine::ui::UiSystem>();
    std::shared_ptr<engine::di::Container> container = engine::di::Container::Create();
    std::shared_ptr<Disposer> rootScope = std::make_shared<Disposer>();
    std::shared_ptr<RecordingLogger> serviceLogger = std::make_shared<RecordingLogger>();
    std::shared_ptr<PanelManagementService> panels;
    std::shared_ptr<IRaycastBlockerService> blocker;

  private:
    // mkdtemp replaces the X's in the string itself, so pattern then holds the real path of a new
    // folder for this fixture.
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-uiframework-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }

    std::filesystem::path _folder;
};

}  // namespace qf::uiframeworktesting
