#pragma once

#include "engine/anim/rig/RigConstraint.h"

namespace engine::anim {

// Analytic two-bone IK: turns root and mid so the tip lands on the target, bending in the plane
// of the hint (else the plane the chain already bends in), and turns the tip to the target's
// rotation. A target out of reach gets the chain stretched straight towards it. Root, mid and tip
// are a chain (mid below root, tip below mid); the blend with the effective weight is done on the
// bones' rotations.
class TwoBoneIKConstraint : public RigConstraint {
  public:
    static void DescribeFields(scene::FieldList<TwoBoneIKConstraint>& fields);

    scene::Transform* Root() const noexcept { return _root.Get(); }
    void SetRoot(scene::Handle<scene::Transform> root) { _root = std::move(root); }
    scene::Transform* Mid() const noexcept { return _mid.Get(); }
    void SetMid(scene::Handle<scene::Transform> mid) { _mid = std::move(mid); }
    scene::Transform* Tip() const noexcept { return _tip.Get(); }
    void SetTip(scene::Handle<scene::Transform> tip) { _tip = std::move(tip); }
    scene::Transform* Target() const noexcept { return _target.Get(); }
    void SetTarget(scene::Handle<scene::Transform> target) { _target = std::move(target); }
    scene::Transform* Hint() const noexcept { return _hint.Get(); }
    void SetHint(scene::Handle<scene::Transform> hint) { _hint = std::move(hint); }

    // How much of the target's rotation the tip takes, on top of the weight; 0..1.
    float TargetRotationWeight() const noexcept { return _targetRotationWeight; }
    void SetTargetRotationWeight(float weight) noexcept;

  protected:
    DrivenList Driven() const override { return {_root.Get(), _mid.Get(), _tip.Get()}; }
    void Apply(float weight) override;

  private:
    scene::Handle<scene::Transform> _root;
    scene::Handle<scene::Transform> _mid;
    scene::Handle<scene::Transform> _tip;
    scene::Handle<scene::Transform> _target;
    scene::Handle<scene::Transform> _hint;
    float _targetRotationWeight = 1;
};

}  // namespace engine::anim
