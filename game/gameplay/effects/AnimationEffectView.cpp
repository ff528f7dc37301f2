/*
 * Waits for an animation that runs by itself. Awake fills the handles left empty, Play polls
 * NormalizedTime, and that reads its answer from the EffectAnimation on the animator's object.
 * Play neither starts nor rewinds anything, so a late call waits just for what is left.
 */
#include "game/gameplay/effects/AnimationEffectView.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/task/Awaiters.h"
#include "game/gameplay/effects/EffectAnimation.h"

namespace qf {

void AnimationEffectView::DescribeFields(engine::scene::FieldList<AnimationEffectView>& fields) {
    fields.Add("_transform", &AnimationEffectView::_transform)
        .Add("_animator", &AnimationEffectView::_animator);
}

engine::scene::Transform& AnimationEffectView::Transform() const {
    engine::scene::Transform* transform = _transform.Get();
    return transform ? *transform : GetTransform();
}

void AnimationEffectView::Awake() {
    if (!_transform) _transform = engine::scene::Handle<engine::scene::Transform>(GetTransform());
    FindAnimator();
}

void AnimationEffectView::FindAnimator() {
    if (!_animator)
        _animator = engine::scene::Handle<engine::anim::Animator>(
            GetGameObject().GetComponentInChildren<engine::anim::Animator>(true));
}

float AnimationEffectView::NormalizedTime() const {
    const engine::anim::Animator* animator = _animator.Get();
    const EffectAnimation* animation =
        animator ? animator->GetGameObject().GetComponent<EffectAnimation>() : nullptr;
    // With no animator or no EffectAnimation this reports 1, so Play ends instead of waiting for a
    // time that would never advance.
    return animation ? animation->NormalizedTime() : 1.0f;
}

engine::task::Task<> AnimationEffectView::Play() { return Play(engine::task::CancellationToken::None()); }

engine::task::Task<> AnimationEffectView::Play(engine::task::CancellationToken cancellationToken) {
    // Looks again in case Awake has not run or found nothing; a handle already set is kept.
    FindAnimator();
    // The handle, not `this`: the view may be destroyed while the wait is pending.
    engine::scene::Handle<AnimationEffectView> self(this);
    engine::task::UntilAwaiter playedThrough = engine::task::WaitUntil(
        [self] {
            const AnimationEffectView* view = self.Get();
            return !view || view->NormalizedTime() >= 1.0f;
        },
        engine::task::Timing::Update, std::move(cancellationToken));
    co_await playedThrough;
}

}  // namespace qf
