/*
 * Animates the overlay with two tweens that take turns in _tween: one feeds progress to
 * ApplyShowProgress, the other lowers the group's alpha before the object is destroyed. Awake has
 * to store the logo's size before Show, since each step scales that stored size. The view can go
 * while a coroutine waits, so tween callbacks reach it through handles, and OnDestroy kills the
 * tween stored last.
 */
#include "game/startup/scenes/LoadingScreenView.h"

#include <algorithm>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/AwaitCompletion.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace qf {

namespace {

float EasedValue(float from, float to, float progress, engine::tween::Ease ease, float overshoot) {
    // Not clamped: an ease that returns more than 1 carries the result past `to`, which gives the
    // logo its overshoot.
    return from + (to - from) * engine::tween::Evaluate(ease, progress, overshoot);
}

}  // namespace

void LoadingScreenView::DescribeFields(engine::scene::FieldList<LoadingScreenView>& fields) {
    fields.Add("_canvasGroup", &LoadingScreenView::_canvasGroup)
        .Add("_rootTransform", &LoadingScreenView::_rootTransform)
        .Add("_backgroundTransform", &LoadingScreenView::_backgroundTransform)
        .Add("_logoMaskTransform", &LoadingScreenView::_logoMaskTransform)
        .Add("_logoImage", &LoadingScreenView::_logoImage)
        .Add("_logoMask", &LoadingScreenView::_logoMask);
}

void LoadingScreenView::Awake() {
    // Taken before any step resizes the mask; without a mask it stays zero.
    if (auto* mask = _logoMaskTransform.Get()) _originalLogoSize = mask->SizeDelta();
}

void LoadingScreenView::LateUpdate() {
    auto* root = _rootTransform.Get();
    auto* background = _backgroundTransform.Get();
    if (!root || !background) return;
    const glm::vec2 size = root->Size();
    // A 1080 by 1920 root gives a 1920 square. Recomputed each frame, so a resized or rotated
    // screen stays covered.
    const float side = std::max(size.x, size.y);
    background->SetSizeDelta({side, side});
}

void LoadingScreenView::OnDestroy() {
    // The member is emptied before Kill, so code that Kill may run no longer finds the tween here.
    if (auto tween = std::exchange(_tween, nullptr)) tween->Kill();
}

void LoadingScreenView::SetAlpha(engine::ui::Graphic* graphic, float alpha) {
    if (!graphic) return;
    engine::render::Color color = graphic->GetColor();
    color.a = alpha;
    graphic->SetColor(color);
}

void LoadingScreenView::ApplyShowProgress(float progress) {
    const float scale = EasedValue(StartScale, 1.0f, progress, engine::tween::Ease::OutBack, ScaleOvershoot);
    // The negative start delays the fade: at progress 0.5 the cubic ease gives 0.125, so alpha is
    // -0.5 + 1.5 * 0.125 = -0.3125. It passes zero only near progress 0.69.
    const float alpha = EasedValue(StartLogoAlpha, 1.0f, progress, engine::tween::Ease::InCubic,
                                   engine::tween::kDefaultOvershoot);
    if (auto* mask = _logoMaskTransform.Get()) mask->SetSizeDelta(scale * _originalLogoSize);
    SetAlpha(_logoImage.Get(), alpha);
    if (auto* mask = _logoMask.Get()) mask->SetAlpha(1.0f - alpha);
}

engine::task::Task<> LoadingScreenView::Show(engine::task::CancellationToken token) {
    // Sets the opening look now, so the logo is not seen at full size before the tween's first
    // step.
    SetAlpha(_logoImage.Get(), 0.0f);
    if (auto* mask = _logoMaskTransform.Get()) mask->SetSizeDelta(StartScale * _originalLogoSize);

    engine::scene::Handle<LoadingScreenView> self(this);
    auto tween = engine::tween::Value<float>(0.0f, 1.0f, ShowDuration, [self](const float& progress) {
        if (auto* view = self.Get()) view->ApplyShowProgress(progress);
    });
    // Linear because ApplyShowProgress eases size and alpha separately; another ease here would be
    // applied on top of both.
    tween->SetEase(engine::tween::Ease::Linear).SetUpdate(true);
    _tween = tween;
    try {
        engine::task::Task<> shown = engine::tween::AwaitCompletion(tween, token);
        co_await shown;
    } catch (const engine::task::OperationCanceledException&) {
        // Stops further steps from moving the logo, then rethrows so the awaiting caller also sees
        // the cancellation.
        tween->Kill();
        throw;
    }
}

engine::task::Task<> LoadingScreenView::HideAndDestroy() {
    engine::scene::Handle<LoadingScreenView> self(this);
    engine::scene::Handle<engine::ui::CanvasGroup> group = _canvasGroup;
    // Without a canvas group there is no fade, but the object is still destroyed below.
    if (group) {
        auto tween = engine::tween::To<float>([group] { return group ? group->Alpha() : 0.0f; },
                                              [group](const float& alpha) {
                                                  if (auto* target = group.Get()) target->SetAlpha(alpha);
                                              },
                                              0.0f, HideDuration);
        tween->SetUpdate(true);
        _tween = tween;
        engine::task::Task<> faded = engine::tween::AwaitCompletion(tween);
        co_await faded;
    }
    // At once rather than at the end of the frame: whoever awaits this sees the overlay gone.
    if (auto* view = self.Get()) view->Manager().DestroyImmediate(view->GetGameObject());
}

}  // namespace qf
