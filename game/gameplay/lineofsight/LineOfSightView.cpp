/*
 * Draws a view cone that obstacles cut short and answers whether a target can be seen, with both
 * jobs casting against the same obstacle mask from the same ray origin. Injection rejects a cone
 * without ray steps, and waking fills the empty handles and creates the mesh. Each update then
 * retraces the outline if its inputs changed, and copies the followed yaw. The angle arithmetic,
 * bisection and mesh building belong to ViewCone, which calls back here for each ray. Sight tests
 * cast their own rays and never read the drawn outline.
 */
#include "game/gameplay/lineofsight/LineOfSightView.h"

#include <sstream>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/foundation/logging/Logger.h"

namespace qf {

namespace {

constexpr std::string_view kLogTag = "LineOfSightView";

// Walks from the object up to its root, putting each parent's name in front, so the result reads
// root first, as in "Level/Guard/Cone".
std::string PathOf(const engine::scene::GameObject& object) {
    std::string path = object.Name();
    for (const engine::scene::Transform* parent = object.GetTransform().Parent(); parent;
         parent = parent->Parent())
        path = parent->GetGameObject().Name() + "/" + path;
    return path;
}

}  // namespace

// The strings are the keys used by authored content, so renaming a member must leave its string
// alone.
void LineOfSightView::DescribeFields(engine::scene::FieldList<LineOfSightView>& fields) {
    fields.Add("_transform", &LineOfSightView::_transform)
        .Add("_followRotation", &LineOfSightView::_followRotation)
        .Add("_meshFilter", &LineOfSightView::_meshFilter)
        .Add("_renderer", &LineOfSightView::_renderer)
        .Add("_obstacleMask", &LineOfSightView::_obstacleMask)
        .Add("_playerMask", &LineOfSightView::_playerMask)
        .Add("_viewRadius", &LineOfSightView::_viewRadius)
        .Add("_viewAngle", &LineOfSightView::_viewAngle)
        .Add("_raycastOriginOffset", &LineOfSightView::_raycastOriginOffset)
        .Add("_meshOffset", &LineOfSightView::_meshOffset)
        .Add("_meshResolution", &LineOfSightView::_meshResolution)
        .Add("_edgeResolveIterations", &LineOfSightView::_edgeResolveIterations)
        .Add("_edgeDistanceThreshold", &LineOfSightView::_edgeDistanceThreshold);
}

// The fallback gives callers a valid reference even before Awake has filled the handle, as when a
// sight test comes first.
engine::scene::Transform& LineOfSightView::Transform() const {
    engine::scene::Transform* transform = _transform.Get();
    return transform ? *transform : GetTransform();
}

// The offset is added along world axes, so it does not turn with the cone.
glm::vec3 LineOfSightView::RaycastOrigin() const { return Transform().Position() + _raycastOriginOffset; }

ViewConeShape LineOfSightView::Shape() const {
    ViewConeShape shape;
    shape.ViewRadius = _viewRadius;
    shape.ViewAngle = _viewAngle;
    shape.MeshResolution = _meshResolution;
    shape.EdgeResolveIterations = _edgeResolveIterations;
    shape.EdgeDistanceThreshold = _edgeDistanceThreshold;
    return shape;
}

// Drawing needs at least one step, which means two rays, one along each side of the opening. An
// angle of 1 at resolution 0.3 rounds to 0 and is raised to 1 here.
int LineOfSightView::Steps() const {
    const int steps = ViewCone::StepCount(_viewAngle, _meshResolution);
    return steps < 1 ? 1 : steps;
}

// Works from the unclamped count, because Steps() would hide the very case reported here.
std::string LineOfSightView::StepProblem() const {
    const int steps = ViewCone::StepCount(_viewAngle, _meshResolution);
    if (steps >= 1) return {};
    std::ostringstream problem;
    problem << "LineOfSightView on \"" << PathOf(GetGameObject()) << "\": _viewAngle " << _viewAngle
            << " x _meshResolution " << _meshResolution << " rounds to " << steps
            << " ray steps; the view cone needs at least 1";
    return problem.str();
}

void LineOfSightView::Inject(engine::di::Container&) {
    const std::string problem = StepProblem();
    if (problem.empty()) return;
    // An object outside any scene still raises the error, with an empty path.
    const engine::scene::Scene* scene = GetGameObject().GetScene();
    throw engine::scene::ContentError(scene ? scene->Path() : std::string(), "", problem);
}

void LineOfSightView::Awake() {
    if (!_transform) _transform = engine::scene::Handle<engine::scene::Transform>(GetTransform());
    if (!_renderer)
        _renderer = engine::scene::Handle<engine::render::MeshRenderer>(
            GetGameObject().GetComponent<engine::render::MeshRenderer>());
    // Has to follow the renderer fallback above, since it takes over whichever renderer was
    // authored or found.
    if (!_meshFilter) _meshFilter = _renderer;
    if (const std::string problem = StepProblem(); !problem.empty())
        Logger::Error(problem + "; drawing it with 1 step", {}, kLogTag);
    EnsureMesh();
}

// The fan is traced before the yaw is copied. A new heading therefore changes the placement after
// this frame's trace, and the next update retraces for it. Only the yaw is taken, so a leaning
// body does not tip the cone.
void LineOfSightView::Update() {
    DrawFieldOfView();
    if (const engine::scene::Transform* follow = _followRotation.Get())
        Transform().SetRotation(ViewCone::YawPart(follow->Rotation()));
}

void LineOfSightView::EnsureMesh() {
    if (!_lineOfSightMesh) {
        _lineOfSightMesh = std::make_shared<engine::render::Mesh>();
        _lineOfSightMesh->SetDynamic(true);
        // Sized once for the worst outline, so no later frame grows them.
        const std::size_t points = ViewCone::MaxOutlinePoints(Steps());
        _viewPoints.reserve(points);
        // One more than the outline, for the fan's centre vertex. With 14 steps there are up to 15
        // + 2 x 14 = 43 points, so 44 vertices and 42 triangles, whose 126 indices fit in the 129
        // reserved below.
        _lineOfSightMesh->EditVertices().reserve(points + 1);
        _lineOfSightMesh->EditIndices().reserve(points * 3);
    }
    // Runs on every draw, so a filter that was given another mesh gets this one back.
    if (engine::render::MeshRenderer* filter = _meshFilter.Get();
        filter && filter->GetMesh() != _lineOfSightMesh)
        filter->SetMesh(_lineOfSightMesh);
}

const engine::physics::PhysicsWorld* LineOfSightView::World() const {
    return engine::physics::PhysicsWorld::Find(Manager());
}

// A miss reports the full radius as its distance, which lets neighbouring rays be compared whether
// or not they hit. Without a world, or with a radius of zero or less, every ray is a miss.
ViewCastInfo LineOfSightView::CastFrom(const engine::physics::PhysicsWorld* world, const glm::vec3& origin,
                                       float globalAngle) const {
    const glm::vec3 direction = ViewCone::DirectionOfYaw(globalAngle);
    engine::physics::RaycastHit hit;
    if (world && _viewRadius > 0 && world->Raycast(origin, direction, _viewRadius, &hit, ObstacleMask()))
        return ViewCastInfo(true, hit.point, hit.distance, globalAngle);
    return ViewCastInfo(false, origin + direction * _viewRadius, _viewRadius, globalAngle);
}

bool LineOfSightView::ClearLine(const engine::physics::PhysicsWorld* world, const glm::vec3& origin,
                                const glm::vec3& point) const {
    const glm::vec3 offset = point - origin;
    const float distance = glm::length(offset);
    // Also keeps the division below from dividing by zero when the point lies on the origin.
    if (!world || distance <= 1e-6f) return true;
    // The ray stops at the point: with a target 3 units away, a wall at 4 does not block it.
    return !world->Raycast(origin, offset / distance, distance, nullptr, ObstacleMask());
}

ViewCastInfo LineOfSightView::ViewCast(float globalAngle) const {
    return CastFrom(World(), RaycastOrigin(), globalAngle);
}

// Each iteration halves the gap between the two rays. At the default shape the gap is 45 / 14,
// about 3.2 degrees, and 4 iterations narrow it to about 0.2.
ViewCastEdgeInfo LineOfSightView::FindEdge(const ViewCastInfo& minViewCast,
                                           const ViewCastInfo& maxViewCast) const {
    const engine::physics::PhysicsWorld* world = World();
    const glm::vec3 origin = RaycastOrigin();
    return ViewCone::FindEdge(minViewCast, maxViewCast, _edgeResolveIterations, _edgeDistanceThreshold,
                              [&](float angle) { return CastFrom(world, origin, angle); });
}

void LineOfSightView::DrawFieldOfView() {
    EnsureMesh();
    const engine::physics::PhysicsWorld* world = World();
    const engine::scene::Transform& cone = Transform();
    // A cone that has not moved, in a world whose obstacles have not changed, would cast every
    // ray to where it ended last frame: a guard at its post costs nothing then.
    const glm::mat4 placement = cone.LocalToWorldMatrix();
    const std::uint64_t revision = world ? world->Revision(ObstacleMask()) : 0;
    // The placement is compared exactly, so even the slightest move, turn or scaling retraces the
    // fan.
    if (_outline.valid && _outline.world == world && _outline.revision == revision &&
        _outline.placement == placement && _outline.mesh == _lineOfSightMesh.get())
        return;
    _outline = {true, world, revision, placement, _lineOfSightMesh.get()};
    const glm::vec3 origin = RaycastOrigin();
    ViewCone::TraceOutline(
        ViewCone::YawOf(cone.Rotation()), Shape(), Steps(),
        [&](float angle) { return CastFrom(world, origin, angle); }, _viewPoints);
    ViewCone::BuildFanMesh(_viewPoints, cone.WorldToLocalMatrix(), _raycastOriginOffset, _meshOffset,
                           *_lineOfSightMesh);
}

bool LineOfSightView::IsTargetInLineOfSightRange(const glm::vec3& targetPosition) const {
    const engine::scene::Transform& cone = Transform();
    return ViewCone::IsInRange(cone.Position(), cone.Forward(), targetPosition, _viewRadius, _viewAngle);
}

bool LineOfSightView::NoObstaclesToTarget(const glm::vec3& point) const {
    return ClearLine(World(), RaycastOrigin(), point);
}

// The range test comes first, so a target out of reach costs no rays. It judges the target's
// centre alone; the radius only spreads the sample points. Those points are overwritten even when
// the answer is false.
bool LineOfSightView::CanSeeTarget(const glm::vec3& targetPosition, float targetRadius) {
    const glm::vec3 origin = RaycastOrigin();
    const glm::vec3 lifted =
        ViewCone::TargetSamplePoints(origin, targetPosition, targetRadius, _targetPoints);
    if (!IsTargetInLineOfSightRange(lifted)) return false;
    const engine::physics::PhysicsWorld* world = World();
    for (const glm::vec3& point : _targetPoints) {
        if (ClearLine(world, origin, point)) return true;
    }
    return false;
}

// With the cone at yaw 90, a relative angle of -30 becomes 60 and gives about (0.87, 0, 0.5).
glm::vec3 LineOfSightView::AngleToDirection(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += ViewCone::YawOf(Transform().Rotation());
    return ViewCone::DirectionOfYaw(angleInDegrees);
}

}  // namespace qf
