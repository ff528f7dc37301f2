/*
 * Times the UI system on one synthetic screen and reports heap allocations beside the time. Three
 * benchmarks each build their own scene from the fixture below: one runs a whole frame with
 * drawing, one layout alone, one a tap on a button. Each does its work ten times before its
 * AllocationCounter starts, so first-use growth stays out of the figure, and an inner block ends
 * the counter straight after the timed loop, before anything is torn down.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "bench/support/AllocationCounting.h"
#include "engine/device/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;
using bench::AllocationCounter;

// Goes up from bench/ui.cpp to the folder that holds bench, so the source tree has to be present
// at run time. If the compiler recorded a relative __FILE__, the result also depends on the
// working directory.
const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "content";

// A shop-like screen of 200 graphics, all on screen: a header of 8 (with a fading group) and 32
// rows in a masked list, each a rounded card with an icon, a title, a rich-text price with an
// inline coin and a buy button with its label.
class CanvasScene {
  public:
    // Build resolves sprites by name and adds the UI components, so the registration and the
    // sprite folder come before it.
    CanvasScene() {
        ui::RegisterUiComponents(&_registry);
        // The library is global and outlives a scene, so whatever an earlier benchmark loaded is
        // dropped before the folder is loaded again.
        ui::SpriteLibrary::Global().Clear();
        ui::SpriteLibrary::Global().LoadFolder(kContent / "ui", kContent);
        // The manager is handed the loop and a pointer to the registry; both are declared above
        // _scenes and so are destroyed after it.
        _scenes =
            std::make_unique<scene::SceneManager>(_loop, scene::SceneManagerOptions{kContent, &_registry});
        Build();
    }

    // The UI system goes first, then the scenes, while the loop, its guard and the registry still
    // exist. Reverse declaration order would do the same; the explicit resets keep it so if
    // members are reordered.
    ~CanvasScene() {
        _ui.reset();
        _scenes.reset();
    }

    ui::UiSystem& Ui() { return *_ui; }
    render::ImGuiLayer& Gui() { return _gui; }
    ui::Button& FirstBuyButton() { return *_firstBuy; }

  private:
    // Returns the new child so that a caller can nest more rects under it or pass it straight to
    // ImageOn or TextOn.
    scene::GameObject& Rect(const std::string& name, scene::GameObject& parent, glm::vec2 anchorMin,
                            glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
        scene::GameObject& object = _scenes->CreateGameObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<ui::RectTransform>();
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return object;
    }

    ui::Image& ImageOn(scene::GameObject& object, const char* sprite, render::Color color) {
        auto& image = object.AddComponent<ui::Image>();
        // A null name leaves the image without a sprite, as the list's background does, and only
        // the colour is set.
        if (sprite) image.SetSprite(ui::SpriteLibrary::Global().Resolve(sprite));
        image.SetColor(color);
        return image;
    }

    ui::Text& TextOn(scene::GameObject& object, const std::string& text, float size) {
        auto& label = object.AddComponent<ui::Text>();
        label.SetText(text);
        label.SetFontSize(size);
        label.SetAlignment(ui::TextAnchor::MiddleCenter);
        // Keeps labels out of hit testing, so a tap in the middle of a buy button is aimed at the
        // button's own image and not at the label that covers it.
        label.SetRaycastTarget(false);
        return label;
    }

    void Build() {
        scene::GameObject& canvas = _scenes->CreateGameObject("Canvas");
        canvas.AddComponent<ui::RectTransform>();
        canvas.AddComponent<ui::Canvas>();
        canvas.AddComponent<ui::CanvasScaler>();

        scene::GameObject& header = Rect("Header", canvas, {0, 1}, {1, 1}, {0, -100}, {0, 200});
        // Below 1, so the group's alpha makes a difference to the header; nothing here animates
        // it.
        header.AddComponent<ui::CanvasGroup>().SetAlpha(0.9f);
        ImageOn(header, "UiSprites/Square", {0.1f, 0.12f, 0.2f, 1});
        TextOn(Rect("Title", header, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "SHOP", 72);
        TextOn(Rect("Coins", header, {1, 0.5f}, {1, 0.5f}, {-160, 0}, {280, 80}),
               "<sprite=\"InlineSprites\" name=\"004_icon_coin\">12 345", 48);
        ImageOn(Rect("Close", header, {0, 0.5f}, {0, 0.5f}, {90, 0}, {100, 100}), "UiSprites/Close",
                {1, 1, 1, 1});
        ImageOn(Rect("Energy", header, {0, 0.5f}, {0, 0.5f}, {220, 0}, {70, 70}),
                "InlineSprites/005_icon_energy", {1, 1, 1, 1});
        TextOn(Rect("Lives", header, {0, 0.5f}, {0, 0.5f}, {330, 0}, {140, 70}),
               "5 <color=#A0A0A0>2:05</color>", 36);
        scene::GameObject& settings = Rect("Settings", header, {1, 0.5f}, {1, 0.5f}, {-380, 0}, {90, 90});
        ImageOn(settings, "UiSprites/Ring", {1, 1, 1, 1});
        settings.AddComponent<ui::Button>();

        scene::GameObject& list = Rect("List", canvas, {0, 0}, {1, 1}, {0, -100}, {-40, -220});
        list.AddComponent<ui::RectMask2D>();
        ImageOn(list, nullptr, {0, 0, 0, 0.3f});
        // Each row adds six graphics: card, icon, title, price, button and label. 32 rows make
        // 192, and the header's seven plus the list background bring the screen to 200. Change the
        // benchmark names along with this count.
        for (int row = 0; row < 32; ++row) {
            // Rows step by 53 for cards 50 high, which leaves a gap of 3: row 0 is at -28, row 1
            // at -81 and row 31 at -1671.
            scene::GameObject& card = Rect("Row" + std::to_string(row), list, {0.5f, 1}, {0.5f, 1},
                                           {0, -28.0f - 53.0f * static_cast<float>(row)}, {1000, 50});
            ImageOn(card, "UiSprites/RoundedRect", {0.95f, 0.95f, 1, 1}).SetType(ui::ImageType::Sliced);
            ImageOn(Rect("Icon", card, {0, 0.5f}, {0, 0.5f}, {40, 0}, {44, 44}),
                    row % 2 ? "InlineSprites/005_icon_energy" : "InlineSprites/007_icon_diamond",
                    {1, 1, 1, 1});
            TextOn(Rect("Title", card, {0, 0.5f}, {0, 0.5f}, {230, 0}, {280, 44}),
                   "Bundle " + std::to_string(row + 1), 30);
            TextOn(Rect("Price", card, {0, 0.5f}, {0, 0.5f}, {540, 0}, {300, 44}),
                   "<color=#FF6300>" + std::to_string(100 * (row + 1)) +
                       "</color> <sprite=\"InlineSprites\" name=\"004_icon_coin\">",
                   30);
            scene::GameObject& buy = Rect("Buy", card, {1, 0.5f}, {1, 0.5f}, {-100, 0}, {160, 44});
            ImageOn(buy, "UiSprites/Pill", {0.3f, 0.8f, 0.4f, 1});
            auto& button = buy.AddComponent<ui::Button>();
            // A non-owning pointer, kept for the tap benchmark and valid only as long as the
            // scene's objects are.
            if (row == 0) _firstBuy = &button;
            TextOn(Rect("Label", buy, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "BUY", 30);
        }
    }

    // The same size that the drawing benchmark passes to NewFrame; keep the two equal.
    device::Screen::Override _screen{1080, 1920};
    scene::ComponentRegistry _registry;
    // Needed to construct the scene manager. The benchmarks call the UI system directly and do not
    // tick this loop.
    loop::FrameLoop _loop{{std::make_shared<loop::VirtualClock>(1.0 / 60)}};
    loop::FrameLoop::CurrentGuard _current{_loop};
    render::ImGuiLayer _gui;
    std::unique_ptr<scene::SceneManager> _scenes;
    // Created with the members, ahead of the constructor's body, so the UI system already exists
    // when Build adds the canvas and its graphics.
    std::unique_ptr<ui::UiSystem> _ui = std::make_unique<ui::UiSystem>();
    ui::Button* _firstBuy = nullptr;
};

// One UI frame as the Render phase runs it: layout, fades, and drawing into ImGui's
// background draw list (CPU side; nothing reaches a GPU headless).
void UiCanvasDraw200Widgets(benchmark::State& state) {
    CanvasScene scene;
    // NewFrame has to open the ImGui frame before DrawToImGui adds to its draw list, and Render
    // closes it so that the next call may open another. Layout runs before drawing so that the
    // rects are up to date.
    const auto frame = [&scene] {
        scene.Gui().NewFrame({1080, 1920}, 1.0f / 60);
        scene.Ui().UpdateLayout();
        scene.Ui().AdvanceTime(1.0f / 60, 1.0f / 60);
        scene.Ui().DrawToImGui();
        scene.Gui().Render();
    };
    // Warm up: text layouts, draw-list buffers and ImGui's own tables reach their size.
    for (int i = 0; i < 10; ++i) frame();
    {
        AllocationCounter counter(state);
        for (auto _ : state) frame();
    }
    // Graphics leaves out the culled ones, so the sum is the whole screen, and a "drawn" below
    // "graphics" shows how many were skipped.
    state.counters["graphics"] = static_cast<double>(scene.Ui().Stats().Graphics + scene.Ui().Stats().Culled);
    state.counters["drawn"] = static_cast<double>(scene.Ui().Stats().Graphics);
}
BENCHMARK(UiCanvasDraw200Widgets)->Unit(benchmark::kMicrosecond);

// The headless half: the same pass without drawing.
void UiCanvasLayout200Widgets(benchmark::State& state) {
    CanvasScene scene;
    // Nothing changes between passes, here or in the timed loop, so the figure is for laying out a
    // screen that is already settled.
    for (int i = 0; i < 10; ++i) scene.Ui().UpdateLayout();
    {
        AllocationCounter counter(state);
        for (auto _ : state) scene.Ui().UpdateLayout();
    }
}
BENCHMARK(UiCanvasLayout200Widgets)->Unit(benchmark::kMicrosecond);

// A tap on a button: two hit tests through the 200 widgets and the events of a click.
void UiTapButton(benchmark::State& state) {
    CanvasScene scene;
    int clicks = 0;
    auto subscription = scene.FirstBuyButton().OnClick()->Subscribe([&clicks](const rx::Unit&) { ++clicks; });
    const auto corners = scene.FirstBuyButton().GetComponent<ui::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so half their sum is the centre: (100, 200) and
    // (260, 244) give (180, 222).
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    // These taps reach the click handler too, so `clicks` is not the iteration count.
    for (int i = 0; i < 10; ++i) scene.Ui().Tap(centre);
    {
        AllocationCounter counter(state);
        for (auto _ : state) scene.Ui().Tap(centre);
    }
    benchmark::DoNotOptimize(clicks);
    // The handler holds a reference to the local `clicks`, so it is detached while both that and
    // the button still exist.
    subscription->Dispose();
}
BENCHMARK(UiTapButton)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
