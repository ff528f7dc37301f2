/*
 * Builds a looping double pulse out of four scale tweens in one sequence. The tweens reach the
 * control through a handle, so the animation does nothing to a control that has been destroyed.
 */
#include "game/ui/floatingtext/TweenHelpers.h"

#include <glm/vec3.hpp>

#include "engine/scene/Handle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace qf::TweenHelpers {

engine::tween::SequencePtr CreatePulsingAnimation(engine::ui::RectTransform& rect, int times) {
    using namespace engine::tween;
    const engine::scene::Handle<engine::scene::Transform> target(rect.GetTransform());
    // The scale is an absolute value for all three axes, not a factor of the control's own scale,
    // so a control is left at 1 after each pulse.
    auto scaleTo = [target](float scale, float duration, Ease ease) {
        auto tween = To<glm::vec3>([target] { return target ? target->LocalScale() : glm::vec3(1.0f); },
                                   [target](const glm::vec3& value) {
                                       if (target) target->SetLocalScale(value);
                                   },
                                   glm::vec3(scale), duration);
        tween->SetEase(ease);
        return tween;
    };
    auto sequence = Sequence();
    // The steps add up to 0.2 + 0.2 + 0.1 + 0.2 + 0.2 + 1.0 = 1.9 s, which kPulseRepetitionSeconds
    // has to match.
    sequence->Append(scaleTo(kPulseScale, 0.2f, Ease::OutSine))
        .AppendInterval(0.0f)
        .Append(scaleTo(1.0f, 0.2f, Ease::InSine))
        .AppendInterval(0.1f)
        .Append(scaleTo(kPulseScale, 0.2f, Ease::OutSine))
        .AppendInterval(0.0f)
        .Append(scaleTo(1.0f, 0.2f, Ease::InSine))
        .AppendInterval(1.0f);
    sequence->SetLoops(times, LoopType::Restart).SetUpdate(true);
    return sequence;
}

}  // namespace qf::TweenHelpers
