#pragma once

#include <string_view>

#include <glm/vec2.hpp>

namespace engine::scene {
class GameObject;
class SceneManager;
}  // namespace engine::scene

namespace engine::ui {

class UiSystem;

// What pressing a widget by its path came to.
struct PressResult {
    // The object at the path.
    scene::GameObject* Target = nullptr;
    // The topmost raycast target at its centre: the widget itself, a child of it, or whatever
    // covers it (a blocker).
    scene::GameObject* Hit = nullptr;
    // The object that took the click, if any.
    scene::GameObject* Clicked = nullptr;
    // The click went to the widget (or the control it belongs to).
    bool Reached = false;
};

// The centre of the object's layout rectangle in screen points (origin bottom left).
// Throws std::invalid_argument for an object without a RectTransform.
glm::vec2 ScreenCenterOf(const scene::GameObject& object);

// Finds the active object at "Root/Child/Grandchild" among the loaded scenes and taps the centre
// of its rectangle through the UI's hit testing, as a finger would: whatever is drawn on top
// gets the touch. Throws std::invalid_argument when no active object has that path.
PressResult PressByPath(std::string_view path, UiSystem& ui, scene::SceneManager& scenes);
// With the current UI system and scene manager.
PressResult PressByPath(std::string_view path);

}  // namespace engine::ui
