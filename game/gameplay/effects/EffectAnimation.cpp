/*
 * Turns elapsed time into scale, position and alpha. OnEnable records the start position and
 * rewinds, Evaluate adds the animator's time, and both finish in Pose, which works from the
 * normalized time alone and so does not build on the previous frame's pose.
 */
#include "game/gameplay/effects/EffectAnimation.h"

#include <algorithm>

namespace qf {

void EffectAnimation::DescribeFields(engine::scene::FieldList<EffectAnimation>& fields) {
    fields.Add("_target", &EffectAnimation::_target)
        .Add("_renderer", &EffectAnimation::_renderer)
        .Add("_length", &EffectAnimation::_length)
        .Add("_startScale", &EffectAnimation::_startScale)
        .Add("_endScale", &EffectAnimation::_endScale)
        .Add("_rise", &EffectAnimation::_rise)
        .Add("_startAlpha", &EffectAnimation::_startAlpha)
        .Add("_endAlpha", &EffectAnimation::_endAlpha);
}

// Not clamped: 0.75 seconds into a length of 0.5 gives 1.5.
float EffectAnimation::NormalizedTime() const noexcept { return _length > 0 ? _time / _length : 1.0f; }

void EffectAnimation::OnEnable() {
    if (!_target) _target = engine::scene::Handle<engine::scene::Transform>(GetTransform());
    _startPosition = _target->LocalPosition();
    _time = 0;
    // Posing at time 0 replaces the scale and alpha left by the last run before the animator's
    // first step.
    Pose();
}

void EffectAnimation::OnDisable() {
    // Back where it stood, so whoever places the object next (a pool) starts from a clean pose.
    if (engine::scene::Transform* target = _target.Get()) target->SetLocalPosition(_startPosition);
}

void EffectAnimation::Evaluate(engine::anim::Animator&, float deltaTime) {
    _time += deltaTime;
    Pose();
}

void EffectAnimation::Pose() {
    // Time runs on past the end, so the clamp is what holds the end pose.
    const float t = std::clamp(NormalizedTime(), 0.0f, 1.0f);
    if (engine::scene::Transform* target = _target.Get()) {
        target->SetLocalScale(glm::mix(_startScale, _endScale, t));
        target->SetLocalPosition(_startPosition + _rise * t);
    }
    if (engine::render::MeshRenderer* renderer = _renderer.Get()) {
        engine::render::Material& material = renderer->GetMaterial();
        glm::vec4 color = material.GetColor();
        color.a = glm::mix(_startAlpha, _endAlpha, t);
        material.SetColor(color);
    }
}

}  // namespace qf
