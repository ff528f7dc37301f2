#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/components/Camera.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

class RectTransform;

enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of a UI tree. A root canvas in screen space covers the screen: its rectangle is the
// screen divided by its scale factor (from a CanvasScaler on the same object, else 1), so
// world units under it are screen pixels with the origin at the bottom left. A world-space
// canvas keeps its own rectangle and Transform. Canvases draw in order of sorting layer, then
// sorting order, then the order they were enabled in; overlays draw over the others. A canvas
// below another canvas is part of its parent's tree.
//
// Authored fields: "renderMode", "sortingOrder", "sortingLayerName", "planeDistance",
// "worldCamera".
class Canvas final : public UiBehaviour {
  public:
    Canvas() : UiBehaviour(UiKind::Canvas) {}
    ~Canvas() override;
    static void DescribeFields(scene::FieldList<Canvas>& fields);

    RenderMode GetRenderMode() const noexcept { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    bool IsScreenSpace() const noexcept { return _renderMode != RenderMode::WorldSpace; }
    int SortingOrder() const noexcept { return _sortingOrder; }
    void SetSortingOrder(int order) noexcept { _sortingOrder = order; }
    const std::string& SortingLayerName() const noexcept { return _sortingLayerName; }
    void SetSortingLayerName(std::string name);
    int SortingLayerId() const;
    float PlaneDistance() const noexcept { return _planeDistance; }
    void SetPlaneDistance(float distance) noexcept { _planeDistance = distance; }

    // The camera a world-space canvas is seen through. Screen-space-camera canvases keep it
    // for the game to read and are laid out and drawn like overlays.
    render::Camera* WorldCamera() const noexcept { return _worldCamera.Get(); }
    void SetWorldCamera(render::Camera* camera) noexcept { _worldCamera = camera; }

    // Of the last layout; 1 before the first.
    float ScaleFactor() const noexcept { return _scaleFactor; }
    // No other canvas above it.
    bool IsRootCanvas() const;
    RectTransform* GetRectTransform() const;

    // Sizes a root screen-space canvas for a screen of that size (pixels). Does nothing and
    // returns false for an empty screen (a minimised window) and for world-space canvases.
    bool UpdateRootLayout(glm::vec2 screenSize);

    // The enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& Enabled();
    std::uint64_t EnableSequence() const noexcept { return _enableSequence; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    std::string _sortingLayerName = "Default";
    float _planeDistance = 100;
    scene::Handle<render::Camera> _worldCamera;
    float _scaleFactor = 1;
    std::uint64_t _enableSequence = 0;
    mutable int _sortingLayerId = -1;
};

}  // namespace engine::ui
