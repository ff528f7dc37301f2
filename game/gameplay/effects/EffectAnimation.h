#pragma once

#include <glm/glm.hpp>

#include "engine/anim/Motion.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace qf {

// A one-shot animation for effects, played by the Animator on its object: over `_length` seconds
// of animator time it scales the target from `_startScale` to `_endScale`, moves it by `_rise`
// from where it stood and fades the renderer's alpha from `_startAlpha` to `_endAlpha`. It starts
// over each time its object becomes active, the way an animator enters its default state, and
// puts the target back where it stood when the object is switched off.
//
// Authored fields: "_target" (its own transform when empty), "_renderer" (optional), "_length",
// "_startScale", "_endScale", "_rise", "_startAlpha", "_endAlpha".
class EffectAnimation : public engine::anim::Motion {
  public:
    static void DescribeFields(engine::scene::FieldList<EffectAnimation>& fields);

    // Time played over the length: 1 or more once it has played through (a length of 0 or less
    // is through at once).
    float NormalizedTime() const noexcept;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Evaluate(engine::anim::Animator& animator, float deltaTime) override;

  private:
    void Pose();

    engine::scene::Handle<engine::scene::Transform> _target;
    engine::scene::Handle<engine::render::MeshRenderer> _renderer;
    float _length = 0.5f;
    glm::vec3 _startScale{1.0f};
    glm::vec3 _endScale{1.0f};
    glm::vec3 _rise{0.0f};
    float _startAlpha = 1;
    float _endAlpha = 1;

    glm::vec3 _startPosition{0.0f};
    float _time = 0;
};

}  // namespace qf
