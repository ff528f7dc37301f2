/*
 * Scrolls a rectangle sideways each frame and puts it back when its image reports being culled.
 * Update does the moving, and the subscription made in Awake does the wrapping.
 */
#include "game/foundation/components/ObjectHorizontalMovement.h"

#include "engine/loop/FrameLoop.h"
#include "engine/scene/SceneManager.h"

namespace qf {

void ObjectHorizontalMovement::DescribeFields(engine::scene::FieldList<ObjectHorizontalMovement>& fields) {
    fields.Add("_speed", &ObjectHorizontalMovement::_speed)
        .Add("_rect", &ObjectHorizontalMovement::_rect)
        .Add("_image", &ObjectHorizontalMovement::_image)
        .Add("_referenceRect", &ObjectHorizontalMovement::_referenceRect);
}

void ObjectHorizontalMovement::Awake() {
    if (!_rect) _rect = GetComponent<engine::ui::RectTransform>();
    if (engine::ui::Image* image = _image.Get()) {
        // The handler captures a bare this, so the subscription must not outlive the component;
        // OnDestroy ends it.
        _cullSubscription = image->OnCullStateChanged()->Subscribe(
            [this](const bool& culled) { OnCullStateChanged(culled); });
    }
}

void ObjectHorizontalMovement::OnDestroy() {
    // Null when no image was set, since Awake then subscribes to nothing.
    if (_cullSubscription) _cullSubscription->Dispose();
    _cullSubscription.reset();
}

void ObjectHorizontalMovement::Update() {
    engine::ui::RectTransform* rect = _rect.Get();
    if (!rect) return;
    glm::vec2 position = rect->AnchoredPosition();
    position.x += _speed * Manager().Loop().DeltaTime();
    rect->SetAnchoredPosition(position);
}

void ObjectHorizontalMovement::OnCullStateChanged(bool culled) {
    engine::ui::RectTransform* rect = _rect.Get();
    const engine::ui::RectTransform* reference = _referenceRect.Get();
    // The event reports both directions; becoming visible again must not move the rectangle.
    if (!culled || !rect || !reference) return;
    // Only x jumps, to the reference's width: moving left past a reference 800 wide, it restarts
    // at x 800 with y kept.
    rect->SetAnchoredPosition({reference->Size().x, rect->AnchoredPosition().y});
}

}  // namespace qf
