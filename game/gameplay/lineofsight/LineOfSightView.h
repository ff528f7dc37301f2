#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Mesh.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/lineofsight/ViewCastInfo.h"
#include "game/gameplay/lineofsight/ViewCone.h"

namespace engine::physics {
class PhysicsWorld;
}

namespace qf {

// A character's view cone and its sight test. Every frame it casts a fan of flat rays against the
// obstacle layers and rebuilds the cone mesh so its outline follows the walls; `CanSeeTarget` is
// the one sight test of the game, used by the enemies for the player and by the player for each
// enemy.
//
// Authored fields: "_transform" (its own when empty), "_followRotation", "_meshFilter" and
// "_renderer" (MeshRenderers; its own when empty), "_obstacleMask", "_playerMask" (layer bits),
// "_viewRadius", "_viewAngle", "_raycastOriginOffset", "_meshOffset", "_meshResolution",
// "_edgeResolveIterations", "_edgeDistanceThreshold".
//
// A view angle and resolution that round to no ray step fail the scene load with a ContentError
// (checked at injection, once every field is final). Without a scene container there is no
// injection: the cone then logs the error when it wakes and is drawn with a single step.
class LineOfSightView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<LineOfSightView>& fields);

    engine::scene::Transform& Transform() const;
    engine::render::MeshRenderer* Renderer() const noexcept { return _renderer.Get(); }
    float ViewRadius() const noexcept { return _viewRadius; }
    float ViewAngle() const noexcept { return _viewAngle; }
    engine::physics::LayerMask ObstacleMask() const noexcept {
        return static_cast<engine::physics::LayerMask>(_obstacleMask);
    }
    const glm::vec3& RaycastOriginOffset() const noexcept { return _raycastOriginOffset; }
    const glm::vec3& MeshOffset() const noexcept { return _meshOffset; }
    // World points of the current cone outline.
    std::span<const glm::vec3> ViewPoints() const noexcept { return _viewPoints; }
    // The sample points of the last CanSeeTarget, nearest first.
    std::span<const glm::vec3, 3> TargetPoints() const noexcept { return _targetPoints; }
    glm::vec3 RaycastOrigin() const;
    // Null until the first rebuild.
    const std::shared_ptr<engine::render::Mesh>& LineOfSightMesh() const noexcept { return _lineOfSightMesh; }
    // The rays the fan is split into this frame: at least 1.
    int Steps() const;

    // Within reach and opening, and at least one of three points around the target (the near
    // side, then the flanks `targetRadius` away) is reachable by an unobstructed flat ray at the
    // height of the ray origin. Callers pass 0.33 for a character.
    bool CanSeeTarget(const glm::vec3& targetPosition, float targetRadius);
    // Flat distance from the cone's position within the reach, and within half the opening
    // angle of its forward direction.
    bool IsTargetInLineOfSightRange(const glm::vec3& targetPosition) const;
    // Nothing on the obstacle layers between the ray origin and the point.
    bool NoObstaclesToTarget(const glm::vec3& point) const;
    ViewCastInfo ViewCast(float globalAngle) const;
    ViewCastEdgeInfo FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const;
    // Casts the fan and rewrites the cone mesh in place.
    void DrawFieldOfView();
    // The flat direction of a yaw, world or relative to the cone.
    glm::vec3 AngleToDirection(float angleInDegrees, bool angleIsGlobal) const;

    void Inject(engine::di::Container& container) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    ViewConeShape Shape() const;
    // The problem with the authored step count, or empty.
    std::string StepProblem() const;
    const engine::physics::PhysicsWorld* World() const;
    ViewCastInfo CastFrom(const engine::physics::PhysicsWorld* world, const glm::vec3& origin,
                          float globalAngle) const;
    bool ClearLine(const engine::physics::PhysicsWorld* world, const glm::vec3& origin,
                   const glm::vec3& point) const;
    void EnsureMesh();

    engine::scene::Handle<engine::scene::Transform> _transform;
    engine::scene::Handle<engine::scene::Transform> _followRotation;
    engine::scene::Handle<engine::render::MeshRenderer> _meshFilter;
    engine::scene::Handle<engine::render::MeshRenderer> _renderer;
    int _obstacleMask = static_cast<int>(engine::physics::kDefaultRaycastLayers);
    int _playerMask = 0;
    float _viewRadius = 5;
    float _viewAngle = 45;
    glm::vec3 _raycastOriginOffset{0.0f};
    glm::vec3 _meshOffset{0.0f};
    float _meshResolution = 0.3f;
    int _edgeResolveIterations = 4;
    float _edgeDistanceThreshold = 0.5f;

    std::shared_ptr<engine::render::Mesh> _lineOfSightMesh;
    std::vector<glm::vec3> _viewPoints;
    // What the outline in _viewPoints was traced from.
    struct OutlineKey {
        bool valid = false;
        const engine::physics::PhysicsWorld* world = nullptr;
        std::uint64_t revision = 0;
        glm::mat4 placement{1.0f};
        const engine::render::Mesh* mesh = nullptr;
    } _outline;
    std::array<glm::vec3, 3> _targetPoints{};
};

}  // namespace qf
