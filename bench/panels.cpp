// One open-and-close cycle of a sliding panel behind the input blocker, on a virtual clock, with
// the panel service bookkeeping and its events. Reports heap allocations per cycle after the
// first, which builds the view and its two tweens and warms the task frame cache; the target is
// none.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/AllocationCounting.h"
#include "engine/device/Screen.h"
#include "engine/di/Container.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "game/foundation/logging/TransientLogger.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/ui/UiFrameworkComponents.h"
#include "game/ui/blockers/RaycastBlockerService.h"
#include "game/ui/panels/PanelManagementService.h"
#include "game/ui/panels/PanelPresenter.h"

namespace {

using bench::AllocationCounter;

// Adds nothing to its base; a distinct type is needed as the key for Open, Close and the container
// binding.
class BenchPanelView : public qf::PanelView {};

class BenchPanelPresenter : public qf::PanelPresenter<BenchPanelView> {
  public:
    BenchPanelPresenter(std::shared_ptr<engine::di::Container> container,
                        std::shared_ptr<qf::IDisposer> disposer)
        : PanelPresenter(std::move(container), std::move(disposer)) {}

  protected:
    // The panel has no content to fill in, so a cycle measures only the shared panel code.
    void InitializeView() override {}
};

// Wraps a component that the scene owns. The aliasing constructor shares ownership of the liveness
// token while pointing at the component, so releasing the last copy never deletes the component.
template <class T>
std::shared_ptr<T> Unowned(T& component) {
    return std::shared_ptr<T>(component.Liveness(), &component);
}

// A quarter second is 15 frames of 1/60 s, so the 17 frames run per animation leave two to spare.
// A longer duration needs more frames, or Close would come while the panel is still opening.
constexpr float kSeconds = 0.25f;
constexpr double kFrame = 1.0 / 60;
// Enough frames for one animation to end.
constexpr int kFramesPerAnimation = 17;

void BM_PanelOpenCloseCycle(benchmark::State& state) {
    // A fixed portrait size, held until the function returns, so the canvas scaler does not depend
    // on the machine's display.
    engine::device::Screen::Override screen{1080, 1920};
    engine::loop::FrameLoop loop{{std::make_shared<engine::loop::VirtualClock>(kFrame)}};
    engine::loop::FrameLoop::CurrentGuard current{loop};
    // The scene manager is given a pointer to this registry, so it is declared first and destroyed
    // after the manager.
    engine::scene::ComponentRegistry registry;
    engine::ui::RegisterUiComponents(&registry);
    qf::RegisterUiFrameworkComponents(registry);
    engine::scene::SceneManager manager(loop, {".", &registry});

    // The blocker overlay and a panel built in code: a canvas, a card that slides, its config.
    engine::scene::GameObject& blockerObject = manager.CreateGameObject("Blocker");
    blockerObject.AddComponent<engine::ui::RectTransform>();
    blockerObject.AddComponent<engine::ui::Canvas>().SetSortingOrder(900);
    auto& blockerView = blockerObject.AddComponent<qf::RaycastBlockerView>();
    engine::scene::GameObject& panelObject = manager.CreateGameObject("Panel");
    panelObject.AddComponent<engine::ui::RectTransform>();
    panelObject.AddComponent<engine::ui::Canvas>();
    auto& scaler = panelObject.AddComponent<engine::ui::CanvasScaler>();
    engine::scene::GameObject& card = manager.CreateGameObject("Card", &panelObject.GetTransform());
    auto& cardRect = card.AddComponent<engine::ui::RectTransform>();
    card.AddComponent<engine::ui::Image>();
    auto& config = manager.CreateGameObject("Config").AddComponent<qf::PanelConfig>();
    // Opening and closing take the same time, which lets one frame count serve both halves of the
    // cycle.
    config.Set(qf::PanelAnimationType::SlideHorizontal, kSeconds, engine::tween::Ease::OutCubic, glm::vec3(1),
               kSeconds, engine::tween::Ease::InCubic, glm::vec3(1));
    auto& view = panelObject.AddComponent<BenchPanelView>();
    // No scene file is loaded, so the view gets its parts by hand, before the presenter is
    // created.
    view.SetParts(&config, &cardRect, &scaler, nullptr);

    // One scope is shared by the panel service, the container binding and the presenter, so a
    // single Dispose at the end covers them all.
    auto rootScope = std::make_shared<qf::Disposer>();
    auto container = engine::di::Container::Create();
    container->Bind<qf::IDisposer>().FromInstance(std::static_pointer_cast<qf::IDisposer>(rootScope));
    container->Bind<qf::ILogger>().FromMethod(
        [](engine::di::Container&) { return std::make_shared<qf::TransientLogger>(); });
    container->Bind<BenchPanelView>().FromInstance(Unowned(view));
    // Built by hand and kept under its concrete type, so the check after the loop can ask it
    // directly; the container hands out the same instance through its interface.
    auto blocker = std::make_shared<qf::RaycastBlockerService>(Unowned(blockerView),
                                                               std::make_shared<qf::TransientLogger>());
    container->Bind<qf::IRaycastBlockerService>().FromInstance(
        std::static_pointer_cast<qf::IRaycastBlockerService>(blocker));
    auto panels =
        std::make_shared<qf::PanelManagementService>(rootScope, std::make_shared<qf::TransientLogger>());
    container->Bind<qf::IPanelManagementService>().FromInstance(
        std::static_pointer_cast<qf::IPanelManagementService>(panels));
    panels->Initialize();
    // Created after all the bindings, since it receives the container and can resolve from it. The
    // local keeps the presenter alive through the cycles.
    auto presenter =
        container->Instantiate<BenchPanelPresenter>(std::static_pointer_cast<qf::IDisposer>(rootScope));

    // Each Run advances the virtual clock by 17 frames without waiting, so the time measured is
    // work and not the animation's duration.
    const auto cycle = [&] {
        panels->Open<BenchPanelView>();
        loop.Run(kFramesPerAnimation);
        panels->Close<BenchPanelView>();
        loop.Run(kFramesPerAnimation);
    };
    cycle();
    {
        // The inner block ends the counter before the check and the teardown, so their allocations
        // stay out of the figure.
        AllocationCounter counter(state, "allocs/cycle");
        for (auto _ : state) cycle();
    }
    // A panel still open or a blocker still up means the cycles did not finish their animations,
    // so the figures would not describe whole cycles.
    if (panels->AnyPanelsOpen()->Value() || blocker->IsBlocked())
        state.SkipWithError("the cycle did not end closed");
    // Teardown comes while the scene, the loop and the view still exist: the scope is disposed
    // first, then the container lets go of its instances, among them the pointers to components it
    // does not own.
    rootScope->Dispose();
    container->DropInstances();
}
BENCHMARK(BM_PanelOpenCloseCycle);

}  // namespace
BENCHMARK_MAIN();
