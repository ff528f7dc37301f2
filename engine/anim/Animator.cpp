/*
 * Stores named parameters and poses the object once per frame while enabled. OnEnable hooks
 * Evaluate into the loop's Update phase and OnDisable removes it; in between, each frame restores
 * the rig's pose, runs the motions, which get this animator passed in, and applies the rig last.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimOrder.h"
#include "engine/anim/Motion.h"
#include "engine/anim/rig/RigBuilder.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine::anim {

void Animator::DescribeFields(scene::FieldList<Animator>& fields) { fields.Add("_speed", &Animator::_speed); }

// A linear search; the pointer it returns is good only until Set appends to the same list.
const Animator::Parameter* Animator::Find(const std::vector<Parameter>& list,
                                          std::string_view name) noexcept {
    for (const Parameter& parameter : list) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

// Serves both lists, with bools stored as 1 or 0. Floats and bools are separate, so one name can
// exist in each.
void Animator::Set(std::vector<Parameter>& list, std::string_view name, float value) {
    if (auto* found = const_cast<Parameter*>(Find(list, name))) {
        found->value = value;
        return;
    }
    list.push_back({std::string(name), value});
}

float Animator::GetFloat(std::string_view name) const noexcept {
    const Parameter* found = Find(_floats, name);
    return found ? found->value : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) { Set(_floats, name, value); }

bool Animator::GetBool(std::string_view name) const noexcept {
    const Parameter* found = Find(_bools, name);
    return found && found->value != 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) { Set(_bools, name, value ? 1.0f : 0.0f); }

void Animator::Evaluate(float deltaTime) {
    scene::GameObject& object = GetGameObject();
    auto* rig = object.GetComponent<RigBuilder>();
    // A disabled rig counts as absent, so its pose is neither restored nor constrained.
    if (rig && !rig->IsActiveAndEnabled()) rig = nullptr;
    // The rig starts from the pose the motions leave, not from last frame's constrained pose.
    if (rig) rig->RestorePose();
    // Only the motions are scaled: a delta of 0.02 at speed 0.5 gives them 0.01.
    const float motionDelta = deltaTime * _speed;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* motion = dynamic_cast<Motion*>(&object.GetComponentAt(i));
        if (motion && motion->IsActiveAndEnabled()) motion->Evaluate(*this, motionDelta);
    }
    if (rig) rig->Evaluate();
}

void Animator::OnEnable() {
    loop::FrameLoop& loop = Manager().Loop();
    _frameHook = loop.AddHandler(loop::Phase::Update, AnimOrder::Evaluate,
                                 [this, &loop] { Evaluate(loop.DeltaTime()); });
}

void Animator::OnDisable() {
    // Clearing the field first makes a second call do nothing. The handler captures a raw `this`,
    // so it must be gone before the animator is.
    if (auto hook = std::exchange(_frameHook, nullptr)) hook->Dispose();
}

}  // namespace engine::anim
