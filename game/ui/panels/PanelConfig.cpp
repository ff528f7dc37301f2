/*
 * Turns a panel's settings into the tweens that show and hide it. CreateShowAnimation and
 * CreateHideAnimation pick the slide or the scale variant by the animation type; that variant puts
 * the rectangle in its starting pose, builds a tween to the end pose through a small helper, then
 * adds ease, lifetime and callback. Building has a visible effect: the rectangle jumps to the
 * starting pose at once, before any playback.
 */
#include "game/ui/panels/PanelConfig.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/scene/Handle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace qf {

namespace {

using engine::scene::Handle;
using engine::ui::RectTransform;

// The rectangle may be destroyed while its tween is kept: both ends go through the handle.
engine::tween::TweenerPtr<float> AnchoredXTo(RectTransform& rect, float endValue, float duration) {
    Handle<RectTransform> target(rect);
    // A destroyed target reads as 0 and its writes are dropped. The setter takes y from the live
    // rectangle on every step, so a vertical move made during the slide is kept.
    return engine::tween::To<float>([target] { return target ? target->AnchoredPosition().x : 0.0f; },
                                    [target](const float& x) {
                                        if (RectTransform* live = target.Get())
                                            live->SetAnchoredPosition({x, live->AnchoredPosition().y});
                                    },
                                    endValue, duration);
}

engine::tween::TweenerPtr<glm::vec3> ScaleTo(RectTransform& rect, glm::vec3 endValue, float duration) {
    Handle<RectTransform> target(rect);
    return engine::tween::To<glm::vec3>(
        [target] { return target ? target->GetTransform().LocalScale() : glm::vec3(1.0f); },
        [target](const glm::vec3& scale) {
            if (RectTransform* live = target.Get()) live->GetTransform().SetLocalScale(scale);
        },
        endValue, duration);
}

void SetAnchoredX(RectTransform& rect, float x) { rect.SetAnchoredPosition({x, rect.AnchoredPosition().y}); }

std::out_of_range BadAnimationType(PanelAnimationType type) {
    return std::out_of_range("_panelAnimationType: " + std::to_string(static_cast<int>(type)) +
                             " is neither SlideHorizontal nor PunchScale");
}

}  // namespace

// The strings are the names used in authored assets, so renaming a member must leave its string
// unchanged or existing assets no longer match.
void PanelConfig::DescribeFields(engine::scene::FieldList<PanelConfig>& fields) {
    fields.Add("_panelAnimationType", &PanelConfig::_panelAnimationType)
        .Add("_animateInDuration", &PanelConfig::_animateInDuration)
        .Add("_animateInEase", &PanelConfig::_animateInEase)
        .Add("_animateInVector3", &PanelConfig::_animateInVector3)
        .Add("_animateOutDuration", &PanelConfig::_animateOutDuration)
        .Add("_animateOutEase", &PanelConfig::_animateOutEase)
        .Add("_animateOutVector3", &PanelConfig::_animateOutVector3);
}

// Replaces all seven settings without checking them; a bad animation type shows up only when a
// tween is requested. Call it before building tweens, as those already built were given the
// earlier values.
void PanelConfig::Set(PanelAnimationType type, float inDuration, engine::tween::Ease inEase,
                      glm::vec3 inScale, float outDuration, engine::tween::Ease outEase, glm::vec3 outScale) {
    _panelAnimationType = type;
    _animateInDuration = inDuration;
    _animateInEase = inEase;
    _animateInVector3 = inScale;
    _animateOutDuration = outDuration;
    _animateOutEase = outEase;
    _animateOutVector3 = outScale;
}

engine::tween::TweenPtr PanelConfig::CreateShowAnimation(RectTransform& rect, float xOffsetPosition,
                                                         engine::tween::TweenCallback onPlay) {
    switch (_panelAnimationType) {
        case PanelAnimationType::PunchScale:
            return CreateScaleInAnimation(rect, std::move(onPlay));
        case PanelAnimationType::SlideHorizontal:
            return CreateSlideInAnimation(rect, xOffsetPosition, std::move(onPlay));
    }
    // Reached for a number outside the enum, such as 2, since neither case returns. Without a
    // default label, compilers can warn when a new enumerator has no case here.
    throw BadAnimationType(_panelAnimationType);
}

engine::tween::TweenPtr PanelConfig::CreateHideAnimation(RectTransform& rect, float xOffsetPosition,
                                                         engine::tween::TweenCallback onStepComplete) {
    switch (_panelAnimationType) {
        case PanelAnimationType::PunchScale:
            return CreateScaleOutAnimation(rect, std::move(onStepComplete));
        case PanelAnimationType::SlideHorizontal:
            return CreateSlideOutAnimation(rect, xOffsetPosition, std::move(onStepComplete));
    }
    throw BadAnimationType(_panelAnimationType);
}

engine::tween::TweenPtr PanelConfig::CreateSlideInAnimation(RectTransform& rect, float xOffsetPosition,
                                                            engine::tween::TweenCallback onPlay) {
    // With an offset of 1080 the panel starts at x = -1080 and slides right to 0; the hide slide
    // goes on from 0 to 1080, so both move the same way.
    SetAnchoredX(rect, -xOffsetPosition);
    auto tween = AnchoredXTo(rect, 0.0f, _animateInDuration);
    // Auto-kill is off so the finished tween can be replayed, and unscaled time lets the panel
    // move while the game's time scale is zero.
    tween->SetEase(_animateInEase).SetAutoKill(false).SetUpdate(true);
    if (onPlay) tween->OnPlay(std::move(onPlay));
    return tween;
}

engine::tween::TweenPtr PanelConfig::CreateSlideOutAnimation(RectTransform& rect, float xOffsetPosition,
                                                             engine::tween::TweenCallback onStepComplete) {
    SetAnchoredX(rect, 0.0f);
    auto tween = AnchoredXTo(rect, xOffsetPosition, _animateOutDuration);
    tween->SetEase(_animateOutEase).SetAutoKill(false).SetUpdate(true);
    if (onStepComplete) tween->OnStepComplete(std::move(onStepComplete));
    return tween;
}

engine::tween::TweenPtr PanelConfig::CreateScaleInAnimation(RectTransform& rect,
                                                            engine::tween::TweenCallback onPlay) {
    // With the default vector the panel grows from 0.8 to 1 in x and y while z stays at 1.
    rect.GetTransform().SetLocalScale(_animateInVector3);
    auto tween = ScaleTo(rect, glm::vec3(1.0f), _animateInDuration);
    tween->SetEase(_animateInEase, ScaleOvershoot).SetAutoKill(false).SetUpdate(true);
    if (onPlay) tween->OnPlay(std::move(onPlay));
    return tween;
}

engine::tween::TweenPtr PanelConfig::CreateScaleOutAnimation(RectTransform& rect,
                                                             engine::tween::TweenCallback onStepComplete) {
    rect.GetTransform().SetLocalScale(glm::vec3(1.0f));
    // By default this ends at 0.8 of full size, not at zero, so the tween alone does not make the
    // panel disappear.
    auto tween = ScaleTo(rect, _animateOutVector3, _animateOutDuration);
    tween->SetEase(_animateOutEase, ScaleOvershoot).SetAutoKill(false).SetUpdate(true);
    if (onStepComplete) tween->OnStepComplete(std::move(onStepComplete));
    return tween;
}

}  // namespace qf
