/*
 * Places a hole over a target rectangle in delayed steps, then fits the background and shows the
 * overlay. SetMask gives each placement a number and passes it to Place, which compares it with
 * _placement after each wait, so raising the counter is enough to end an older run. The background
 * is copied from the reference rectangle as a placement finishes and again in LateUpdate.
 */
#include "game/ui/blockers/RaycastMaskBlockerView.h"

#include <optional>

#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/task/Awaiters.h"

namespace qf {

namespace {

void SetSize(engine::ui::RectTransform& rect, glm::vec2 size) {
    rect.SetSizeWithCurrentAnchors(engine::ui::Axis::Horizontal, size.x);
    rect.SetSizeWithCurrentAnchors(engine::ui::Axis::Vertical, size.y);
}

}  // namespace

void RaycastMaskBlockerView::DescribeFields(engine::scene::FieldList<RaycastMaskBlockerView>& fields) {
    fields.Add("_referenceRect", &RaycastMaskBlockerView::_referenceRect)
        .Add("_backgroundRect", &RaycastMaskBlockerView::_backgroundRect)
        .Add("_maskRect", &RaycastMaskBlockerView::_maskRect)
        .Add("_gameCameraView", &RaycastMaskBlockerView::_gameCameraView);
}

bool RaycastMaskBlockerView::Visible() const { return GetGameObject().ActiveInHierarchy(); }

void RaycastMaskBlockerView::SetVisible(bool visible) { GetGameObject().SetActive(visible); }

void RaycastMaskBlockerView::SetRects(engine::ui::RectTransform* reference,
                                      engine::ui::RectTransform* background,
                                      engine::ui::RectTransform* mask) {
    _referenceRect = reference;
    _backgroundRect = background;
    _maskRect = mask;
}

// The counter goes up before the call: if it was 3, this placement carries 4, and one still
// waiting with 3 stops at its next check.
engine::task::Task<> RaycastMaskBlockerView::SetMask(engine::ui::RectTransform& target) {
    return Place(engine::scene::Handle<RaycastMaskBlockerView>(this),
                 engine::scene::Handle<engine::ui::RectTransform>(target), ++_placement);
}

engine::task::Task<> RaycastMaskBlockerView::WaitFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        auto next = engine::task::NextFrame();
        co_await next;
    }
}

// Static and given handles rather than references, because the view or the target may be destroyed
// while the coroutine is suspended.
engine::task::Task<> RaycastMaskBlockerView::Place(engine::scene::Handle<RaycastMaskBlockerView> self,
                                                   engine::scene::Handle<engine::ui::RectTransform> target,
                                                   std::uint64_t placement) {
    // Must be asked again after each wait, before anything is touched. The handle to the view is
    // tested first because the later terms read through it.
    const auto current = [&self, &target, placement] {
        return self && target && self->_placement == placement && self->_maskRect;
    };
    auto first = WaitFrames(5);
    co_await first;
    if (!current()) co_return;
    self->_maskRect->SetPivot(target->Pivot());

    auto second = WaitFrames(2);
    co_await second;
    if (!current()) co_return;
    const glm::vec3 world = target->GetTransform().Position();
    // Without a camera, or when the projection yields no value, the world position is used
    // unchanged. Otherwise x and y come from the projection, while z stays the target's own.
    glm::vec3 point = world;
    if (engine::render::Camera* camera = self->_gameCameraView.Get()) {
        const std::optional<glm::vec3> screen = camera->WorldToScreenPoint(world);
        if (screen) point = glm::vec3(screen->x, screen->y, world.z);
    }
    self->_maskRect->GetTransform().SetPosition(point);

    auto third = WaitFrames(2);
    co_await third;
    if (!current()) co_return;
    SetSize(*self->_maskRect, target->Size());
    self->ResizeAndPositionBackground();
    // Showing comes last, so a hidden overlay does not appear with its hole half placed.
    self->SetVisible(true);
}

void RaycastMaskBlockerView::ResizeAndPositionBackground() {
    engine::ui::RectTransform* reference = _referenceRect.Get();
    engine::ui::RectTransform* background = _backgroundRect.Get();
    if (!reference || !background) return;
    SetSize(*background, reference->Size());
    background->GetTransform().SetPosition(reference->GetTransform().Position());
}

void RaycastMaskBlockerView::LateUpdate() { ResizeAndPositionBackground(); }

}  // namespace qf
