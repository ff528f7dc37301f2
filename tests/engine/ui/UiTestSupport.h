#pragma once

// A running frame loop, a scene manager over the repository's content and a UI system on a
// 1080×1920 headless screen, with helpers to build canvases and widgets in code.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/device/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui::testing {

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        RegisterUiComponents(&registry);
        SpriteLibrary::Global().Clear();
        manager = std::make_unique<scene::SceneManager>(
            loop, scene::SceneManagerOptions{std::string(QF_SOURCE_DIR) + "/content", &registry});
    }

    ~UiFixture() override {
        ui.reset();
        manager.reset();
    }

    // A root overlay canvas with a 1080×1920 scaler.
    scene::GameObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        scene::GameObject& object = manager->CreateGameObject(name);
        object.AddComponent<RectTransform>();
        object.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
        object.AddComponent<CanvasScaler>();
        return object;
    }

    // A rectangle under `parent`: anchors, pivot at the centre unless given, position and size.
    scene::GameObject& MakeRect(const std::string& name, scene::GameObject& parent, glm::vec2 anchorMin,
                                glm::vec2 anchorMax, glm::vec2 anchoredPosition, glm::vec2 sizeDelta,
                                glm::vec2 pivot = {0.5f, 0.5f}) {
        scene::GameObject& object = manager->CreateGameObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(sizeDelta);
        rect.SetAnchoredPosition(anchoredPosition);
        return object;
    }

    // An image of `size` centred at `center` (canvas units from the canvas's lower left).
    scene::GameObject& MakeImage(const std::string& name, scene::GameObject& parent, glm::vec2 center,
                                 glm::vec2 size) {
        scene::GameObject& object = MakeRect(name, parent, {0, 0}, {0, 0}, center, size);
        object.AddComponent<Image>();
        return object;
    }

    scene::GameObject& MakeButton(const std::string& name, scene::GameObject& parent, glm::vec2 center,
                                  glm::vec2 size = {300, 120}) {
        scene::GameObject& object = MakeImage(name, parent, center, size);
        object.AddComponent<Button>();
        return object;
    }

    // A full-screen image that catches every touch.
    scene::GameObject& MakeBlocker(scene::GameObject& canvas) {
        scene::GameObject& object = MakeRect("Blocker", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        object.AddComponent<Image>().SetColor({0, 0, 0, 0});
        return object;
    }

    device::Screen::Override screen{1080, 1920};
    scene::ComponentRegistry registry;
    loop::FrameLoop loop{{std::make_shared<loop::VirtualClock>(1.0 / 60)}};
    loop::FrameLoop::CurrentGuard current{loop};
    std::unique_ptr<scene::SceneManager> manager;
    std::unique_ptr<UiSystem> ui = std::make_unique<UiSystem>();
};

// Counts the clicks of a button for the life of the test.
class ClickCounter {
  public:
    explicit ClickCounter(Button& button)
        : _subscription(button.OnClick()->Subscribe([this](const rx::Unit&) { ++_count; })) {}
    ~ClickCounter() { _subscription->Dispose(); }
    int Count() const { return _count; }

  private:
    int _count = 0;
    rx::DisposablePtr _subscription;
};

}  // namespace engine::ui::testing
