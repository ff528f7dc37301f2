#pragma once

#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/effects/IEffectView.h"

namespace qf {

// A one-shot animated effect: its animation starts by itself when the object becomes active, and
// Play waits, checking once per frame in the update phase, until it has played through once.
// What plays is the first EffectAnimation on the animator's object; an animator without one has
// nothing to wait for.
//
// Authored fields: "_transform" (its own when empty), "_animator" (the first in its children when
// empty).
class AnimationEffectView : public engine::scene::Component, public IEffectView {
  public:
    using Interfaces = std::tuple<IEffectView>;

    static void DescribeFields(engine::scene::FieldList<AnimationEffectView>& fields);

    engine::scene::Transform& Transform() const;
    engine::anim::Animator* Animator() const noexcept { return _animator.Get(); }
    // The played part of the current animation; 1 or more once through.
    float NormalizedTime() const;

    // Completes at once when the animation is already through, and when the view is destroyed.
    engine::task::Task<> Play() override;
    engine::task::Task<> Play(engine::task::CancellationToken cancellationToken) override;

  protected:
    void Awake() override;

  private:
    void FindAnimator();

    engine::scene::Handle<engine::scene::Transform> _transform;
    engine::scene::Handle<engine::anim::Animator> _animator;
};

}  // namespace qf
