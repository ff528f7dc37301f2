#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/HumanoidBones.h"
#include "engine/anim/Motion.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine::anim {

// Procedural idle and run for the humanoid skeleton below its object (bones found by their exact
// names). Every evaluation poses the bones afresh from the rest pose they had when first bound:
// breathing while the speed parameter is at most the run threshold, else a run cycle (legs and arms
// swinging against each other, the hips bobbing twice a cycle) whose phase advances with the
// animator's playback speed; the two blend over `_blendTime`. Bones that are missing are left out.
class HumanoidLocomotion : public Motion {
  public:
    static void DescribeFields(scene::FieldList<HumanoidLocomotion>& fields);

    // Run cycle position, 0..1 (0: left leg passing under the hips on its way forward).
    float Phase() const noexcept { return _phase; }
    // 0 idle .. 1 running.
    float RunBlend() const noexcept { return _runBlend; }
    // Finds the bones again and takes their current local pose as the rest pose.
    void Rebind();

  protected:
    void Evaluate(Animator& animator, float deltaTime) override;

  private:
    struct Bone {
        scene::Handle<scene::Transform> transform;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1, 0, 0, 0};
    };

    void Pose(HumanoidBone bone, const glm::vec3& eulerDegrees);

    std::string _speedParameter = "Speed";
    float _runThreshold = 0.1f;
    float _cycleDuration = 0.7f;
    float _blendTime = 0.2f;
    float _strideAngle = 32;
    float _kneeBend = 50;
    float _armSwingAngle = 30;
    float _elbowBend = 40;
    float _bobHeight = 0.04f;
    float _breathDuration = 3.5f;

    std::array<Bone, kHumanoidBoneCount> _bones;
    bool _bound = false;
    float _phase = 0;
    float _breathPhase = 0;
    float _runBlend = 0;
};

}  // namespace engine::anim
