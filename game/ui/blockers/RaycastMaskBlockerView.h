#pragma once

#include <cstdint>

#include "engine/render/components/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/task/Task.h"
#include "engine/ui/RectTransform.h"

namespace qf {

// The overlay of the mask blocker: a background that swallows touches around a hole placed over
// one target rectangle.
//
// Authored fields: "_referenceRect" (the rectangle the background copies), "_backgroundRect",
// "_maskRect" (the hole), "_gameCameraView" (the camera that projects the target; none: the
// target's world position is already a screen point, as on screen-space canvases).
class RaycastMaskBlockerView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<RaycastMaskBlockerView>& fields);

    bool Visible() const;
    void SetVisible(bool visible);

    // Moves the hole over the target in steps spread over nine frames, so layouts that are still
    // settling have settled; shows the view at the end. A newer SetMask or a CancelMask stops a
    // placement under way.
    engine::task::Task<> SetMask(engine::ui::RectTransform& target);
    void CancelMask() { ++_placement; }

    void ResizeAndPositionBackground();

    engine::ui::RectTransform* ReferenceRect() const { return _referenceRect.Get(); }
    engine::ui::RectTransform* BackgroundRect() const { return _backgroundRect.Get(); }
    engine::ui::RectTransform* MaskRect() const { return _maskRect.Get(); }
    void SetRects(engine::ui::RectTransform* reference, engine::ui::RectTransform* background,
                  engine::ui::RectTransform* mask);
    void SetGameCamera(engine::render::Camera* camera) { _gameCameraView = camera; }

  protected:
    void LateUpdate() override;

  private:
    static engine::task::Task<> Place(engine::scene::Handle<RaycastMaskBlockerView> self,
                                      engine::scene::Handle<engine::ui::RectTransform> target,
                                      std::uint64_t placement);
    static engine::task::Task<> WaitFrames(int frames);

    engine::scene::Handle<engine::ui::RectTransform> _referenceRect;
    engine::scene::Handle<engine::ui::RectTransform> _backgroundRect;
    engine::scene::Handle<engine::ui::RectTransform> _maskRect;
    engine::scene::Handle<engine::render::Camera> _gameCameraView;
    std::uint64_t _placement = 0;
};

}  // namespace qf
