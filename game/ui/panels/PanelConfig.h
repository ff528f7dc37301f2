#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/tween/Ease.h"
#include "game/ui/panels/IPanelConfig.h"
#include "game/ui/panels/PanelAnimationType.h"

namespace qf {

// How a panel opens and closes: slid in from one reference width to the left and out to the
// right, or scaled in from and out to a given scale. An authored asset: it lives on the root of
// a template under content/templates/panels/ that panel views refer to, and is never woken.
// Every tween it builds runs on unscaled time and is kept after completion, so a view builds
// its two tweens once and replays them.
//
// Authored fields: "_panelAnimationType", "_animateInDuration", "_animateInEase" (an Ease
// number), "_animateInVector3", "_animateOutDuration", "_animateOutEase", "_animateOutVector3".
class PanelConfig : public engine::scene::Component, public IPanelConfig {
  public:
    static constexpr float ScaleOvershoot = 3.0f;

    static void DescribeFields(engine::scene::FieldList<PanelConfig>& fields);

    PanelAnimationType GetPanelAnimationType() const noexcept { return _panelAnimationType; }
    float AnimateInDuration() const noexcept { return _animateInDuration; }
    engine::tween::Ease AnimateInEase() const noexcept { return _animateInEase; }
    const glm::vec3& AnimateInVector3() const noexcept { return _animateInVector3; }
    float AnimateOutDuration() const noexcept { return _animateOutDuration; }
    engine::tween::Ease AnimateOutEase() const noexcept { return _animateOutEase; }
    const glm::vec3& AnimateOutVector3() const noexcept { return _animateOutVector3; }

    // For configurations made in code.
    void Set(PanelAnimationType type, float inDuration, engine::tween::Ease inEase, glm::vec3 inScale,
             float outDuration, engine::tween::Ease outEase, glm::vec3 outScale);

    // Throw std::out_of_range for an animation type that is neither of the two.
    engine::tween::TweenPtr CreateShowAnimation(engine::ui::RectTransform& rect, float xOffsetPosition,
                                                engine::tween::TweenCallback onPlay) override;
    // `onStepComplete` runs when the tween reaches its end.
    engine::tween::TweenPtr CreateHideAnimation(engine::ui::RectTransform& rect, float xOffsetPosition,
                                                engine::tween::TweenCallback onStepComplete);

    engine::tween::TweenPtr CreateSlideInAnimation(engine::ui::RectTransform& rect, float xOffsetPosition,
                                                   engine::tween::TweenCallback onPlay);
    engine::tween::TweenPtr CreateSlideOutAnimation(engine::ui::RectTransform& rect, float xOffsetPosition,
                                                    engine::tween::TweenCallback onStepComplete);
    engine::tween::TweenPtr CreateScaleInAnimation(engine::ui::RectTransform& rect,
                                                   engine::tween::TweenCallback onPlay);
    engine::tween::TweenPtr CreateScaleOutAnimation(engine::ui::RectTransform& rect,
                                                    engine::tween::TweenCallback onStepComplete);

  private:
    PanelAnimationType _panelAnimationType = PanelAnimationType::SlideHorizontal;
    float _animateInDuration = 0.3f;
    engine::tween::Ease _animateInEase = engine::tween::Ease::OutCubic;
    glm::vec3 _animateInVector3{0.8f, 0.8f, 1.0f};
    float _animateOutDuration = 0.25f;
    engine::tween::Ease _animateOutEase = engine::tween::Ease::InCubic;
    glm::vec3 _animateOutVector3{0.8f, 0.8f, 1.0f};
};

}  // namespace qf
