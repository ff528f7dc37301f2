/*
 * Presses a widget by its path and reports where the touch landed. The same centre point is first
 * raycast and then tapped, so an object covering the widget shows up in the result.
 */
#include "engine/ui/UiTesting.h"

#include <stdexcept>
#include <string>

#include "engine/scene/SceneManager.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

glm::vec2 ScreenCenterOf(const scene::GameObject& object) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) throw std::invalid_argument("\"" + object.Name() + "\" has no RectTransform");
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their average is the centre: (100, 40) and (300,
    // 100) give (200, 70).
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

PressResult PressByPath(std::string_view path, UiSystem& ui, scene::SceneManager& scenes) {
    scene::GameObject* target = scenes.Find(path);
    if (!target) throw std::invalid_argument("No active object at \"" + std::string(path) + "\"");
    // The corners come from the layout, so a stale pass would put the tap at the widget's old
    // place.
    ui.UpdateLayout();
    PressResult result;
    result.Target = target;
    const glm::vec2 point = ScreenCenterOf(*target);
    // Raycast before the tap, because a click handler may close or move the widget.
    result.Hit = ui.Raycast(point);
    ui.Tap(point);
    result.Clicked = ui.LastClicked();
    // A label pressed by path clicks the button it sits on.
    result.Reached = result.Clicked && result.Clicked == FindEventHandler<IPointerClickHandler>(target);
    return result;
}

PressResult PressByPath(std::string_view path) {
    return PressByPath(path, UiSystem::Current(), scene::SceneManager::Current());
}

}  // namespace engine::ui
