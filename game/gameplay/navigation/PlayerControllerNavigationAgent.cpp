/*
 * Walks or turns a character on request and tells the awaiting caller how it ended. One request is
 * current at a time, and starting another cancels it. A walk asks the seeker for a path,
 * OnPathProcessed stores the answer, and Update then follows it frame by frame until the character
 * arrives or stands still too long; a turn needs no path. Results are delivered through
 * TrySetResult, which runs the awaiting code at once, so state has to be settled before it is
 * called.
 */
#include "game/gameplay/navigation/PlayerControllerNavigationAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/device/Console.h"
#include "engine/loop/FrameLoop.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/AttachExternalCancellation.h"
#include "game/gameplay/character/LookRotation.h"

namespace qf {

namespace {

using engine::navigation::NavPath;

constexpr float kRadiansToDegrees = 57.29578f;
// Requests that keep restarting while a newer call replaces them are given up after this many.
constexpr int kMaxReplacedInOneCall = 16;

// The margin amounts to about 0.16 degrees between unit quaternions. A dot near -1 is the same
// rotation with opposite signs but is not accepted here, which is why Angle passes the absolute
// value.
bool IsEqualUsingDot(float dot) { return dot > 1.0f - 1e-6f; }

// Degrees between two rotations, either sign of the quaternions.
float Angle(const glm::quat& a, const glm::quat& b) {
    // Capped at 1 because rounding can push the dot slightly above it, where acos gives NaN.
    const float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return IsEqualUsingDot(dot) ? 0.0f : std::acos(dot) * 2.0f * kRadiansToDegrees;
}

// At most `maxDegrees` from `from` towards `to`; exactly `to` once within reach, so a turn ends
// on the very quaternion it aimed at.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The share of the turn to make now: 6 degrees allowed out of 90 gives about 0.067. The zero
    // check above keeps the division valid.
    const float t = maxDegrees / angle;
    if (t >= 1.0f) return to;
    return glm::slerp(from, to, t);
}

// Equal within about a millionth of the larger value, as the engine's float comparison.
bool Approximately(float a, float b) {
    // The tiny floor is needed because the comparison is strict: without it two exact zeros would
    // not count as equal.
    return std::abs(b - a) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

// Vectors too short to have a dependable direction become exactly zero, the value ProcessGoTo
// tests for.
glm::vec3 Normalized(const glm::vec3& value) {
    const float length = glm::length(value);
    return length > 1e-5f ? value / length : glm::vec3(0.0f);
}

}  // namespace

void PlayerControllerNavigationAgent::DescribeFields(
    engine::scene::FieldList<PlayerControllerNavigationAgent>& fields) {
    fields.Add("_seeker", &PlayerControllerNavigationAgent::_seeker)
        .Add("_characterController", &PlayerControllerNavigationAgent::_characterController)
        .Add("_speed", &PlayerControllerNavigationAgent::_speed)
        .Add("_rotationSpeed", &PlayerControllerNavigationAgent::_rotationSpeed)
        .Add("_stoppingDistance", &PlayerControllerNavigationAgent::_stoppingDistance)
        .Add("_stuckTimeoutSeconds", &PlayerControllerNavigationAgent::_stuckTimeoutSeconds)
        .Add("_smoothStop", &PlayerControllerNavigationAgent::_smoothStop);
}

void PlayerControllerNavigationAgent::Awake() {
    if (!_seeker) _seeker = GetComponent<engine::navigation::Seeker>();
    if (!_characterController) _characterController = GetComponent<engine::physics::CharacterController>();
    // Position and rotation are those of the object carrying the controller, which need not be the
    // one carrying this agent.
    _characterTransform = _characterController ? &_characterController->GetTransform() : &GetTransform();
    if (!_characterController)
        engine::device::Console::Error("PlayerControllerNavigationAgent on " + Name() +
                                       " has no character controller");
    if (engine::navigation::Seeker* seeker = _seeker.Get()) {
        _pathCallback = seeker->AddPathCallback([this](const NavPath& path) { OnPathProcessed(path); });
    } else {
        engine::device::Console::Error("PlayerControllerNavigationAgent on " + Name() +
                                       " has no seeker: its walks wait forever");
    }
}

void PlayerControllerNavigationAgent::OnDestroy() {
    // The callback captures this agent, so it must be removed before the agent goes away or the
    // seeker would call into a destroyed object.
    if (engine::navigation::Seeker* seeker = _seeker.Get()) seeker->RemovePathCallback(_pathCallback);
    // Whoever still waits ends as cancelled at the next continuation pass.
    _completionSource.reset();
}

// The request is cleared even when nobody waits, because walks begun by SetTarget have no
// completion source.
void PlayerControllerNavigationAgent::TrySetResult(NavigationResult result) {
    _timeSinceLastPositionUpdate = 0;
    _navigationRequestType = NavigationRequestType::None;
    if (!_completionSource) return;
    // Taken off the field first: the awaiting code runs inside TrySetResult and may start the
    // next request, whose source must survive this call.
    engine::task::TaskCompletionSource<NavigationResult> source = std::move(*_completionSource);
    _completionSource.reset();
    source.TrySetResult(result);
}

void PlayerControllerNavigationAgent::ReplacePendingRequest() {
    // A request started by the awaiting code of the one just cancelled is replaced as well: it
    // ends Cancelled rather than being dropped unanswered.
    for (int replaced = 0; _completionSource; ++replaced) {
        // After 16 cancellations the next source is dropped without a result, since answering it
        // would run the restarting code once more.
        if (replaced == kMaxReplacedInOneCall) {
            engine::device::Console::Error("PlayerControllerNavigationAgent on " + Name() +
                                           ": requests keep restarting while being replaced");
            _completionSource.reset();
            return;
        }
        TrySetResult(NavigationResult::Cancelled);
    }
}

void PlayerControllerNavigationAgent::MoveController(const glm::vec3& velocity) {
    if (engine::physics::CharacterController* controller = _characterController.Get())
        controller->SimpleMove(velocity);
}

// A path already held stays in use until the new answer replaces it, so repeated calls do not halt
// the character. When no path can be asked for, the request still stays a GoTo and stands waiting
// until it is cancelled or replaced.
void PlayerControllerNavigationAgent::SetTargetInternal(const glm::vec3& target) {
    _navigationRequestType = NavigationRequestType::GoTo;
    engine::navigation::Seeker* seeker = _seeker.Get();
    if (!seeker || !_characterTransform) return;
    if (!engine::navigation::NavigationWorld::HasCurrent()) {
        // Once: a chase asks every frame.
        if (!_reportedNoWorld)
            engine::device::Console::Error("PlayerControllerNavigationAgent on " + Name() +
                                           ": no navigation world answers paths");
        _reportedNoWorld = true;
        return;
    }
    // OnPathProcessed compares answers with this id, so a newer request makes the answers to
    // earlier ones stale.
    _pathRequestId = seeker->StartPath(_characterTransform->Position(), target);
}

// The agent keeps no copy of the token: cancelling it does not by itself clear the request or stop
// the character, whereas Cancel does both.
engine::task::Task<NavigationResult> PlayerControllerNavigationAgent::GoTo(
    const glm::vec3& target, engine::task::CancellationToken token) {
    TrySetResult(NavigationResult::Cancelled);
    ReplacePendingRequest();
    // A local copy, so the task can still be taken if the field is emptied before the return.
    engine::task::TaskCompletionSource<NavigationResult> source = _completionSource.emplace();
    SetTargetInternal(target);
    return engine::task::AttachExternalCancellation(source.Task(), std::move(token));
}

// The same walk as GoTo without a completion source, so its outcome is not reported to the caller.
void PlayerControllerNavigationAgent::SetTarget(const glm::vec3& target) {
    TrySetResult(NavigationResult::Cancelled);
    ReplacePendingRequest();
    SetTargetInternal(target);
}

engine::task::Task<NavigationResult> PlayerControllerNavigationAgent::RotateTo(
    float angle, engine::task::CancellationToken token) {
    // Cancel rather than TrySetResult alone, because a turn must also drop the held path and stop
    // the walk.
    Cancel();
    ReplacePendingRequest();
    _navigationRequestType = NavigationRequestType::RotateTo;
    engine::task::TaskCompletionSource<NavigationResult> source = _completionSource.emplace();
    // An absolute world yaw, not a turn relative to the present facing: 90 faces +x.
    _targetRotation = glm::angleAxis(glm::radians(angle), glm::vec3(0, 1, 0));
    MoveController(glm::vec3(0.0f));
    return engine::task::AttachExternalCancellation(source.Task(), std::move(token));
}

// The path and the movement are cleared before the result is delivered; done afterwards, they
// would undo a request that the awaiting code had just started.
void PlayerControllerNavigationAgent::Cancel() {
    _hasPath = false;
    MoveController(glm::vec3(0.0f));
    TrySetResult(NavigationResult::Cancelled);
}

void PlayerControllerNavigationAgent::OnPathProcessed(const NavPath& path) {
    // Only the answer to this agent's latest request counts.
    if (path.requestId != _pathRequestId) return;
    // An empty path counts as a failure, so a stored path has at least one point and ProcessGoTo
    // can index it without checking.
    if (path.HasError() || path.points.empty()) {
        engine::device::Console::Info("Error processing the path: " +
                                      (path.HasError() ? path.error : std::string("the path has no points")));
        // An error for a walk that a turn has since replaced must not end the turn.
        if (_navigationRequestType != NavigationRequestType::RotateTo)
            TrySetResult(NavigationResult::ErrorProcessingPath);
        return;
    }
    // Copied into the agent's own list, which reuses its capacity, so following the path does not
    // depend on the seeker's object.
    _currentPath.points.assign(path.points.begin(), path.points.end());
    _currentPath.partial = path.partial;
    _currentPath.requestId = path.requestId;
    _hasPath = true;
    // Starting at 0 is enough even if the character has moved on since asking: ProcessGoTo passes
    // over all leading points already within reach in one frame.
    _currentWaypointIndex = 0;
}

void PlayerControllerNavigationAgent::Update() {
    const float deltaTime = Manager().Loop().DeltaTime();
    switch (_navigationRequestType) {
        case NavigationRequestType::None:
            return;
        case NavigationRequestType::RotateTo:
            ProcessRotateTo(deltaTime);
            return;
        case NavigationRequestType::GoTo:
            ProcessGoTo(deltaTime);
            return;
    }
    // Reached only if the field holds a value outside the enum.
    throw std::out_of_range("_navigationRequestType");
}

void PlayerControllerNavigationAgent::ProcessRotateTo(float deltaTime) {
    engine::scene::Transform* transform = _characterTransform.Get();
    if (!transform) return;
    // The speed is in degrees per second. On the last step RotateTowards returns the target
    // itself, so the comparison below holds exactly.
    const glm::quat rotation =
        RotateTowards(transform->Rotation(), _targetRotation, _rotationSpeed * deltaTime);
    transform->SetRotation(rotation);
    // Only the y components are compared, as the turn has always done.
    if (Approximately(rotation.y, _targetRotation.y)) TrySetResult(NavigationResult::Success);
}

// Each frame passes over reached waypoints, turns towards the next one, moves if roughly facing
// it, measures how long the character has stood still, and only then settles the request.
void PlayerControllerNavigationAgent::ProcessGoTo(float deltaTime) {
    engine::scene::Transform* transform = _characterTransform.Get();
    // Returns before the stillness timer, so waiting for a path does not end as Stuck.
    if (!_hasPath || !transform) {
        MoveController(glm::vec3(0.0f));
        return;
    }
    const std::vector<glm::vec3>& points = _currentPath.points;
    const glm::vec3 p = transform->Position();

    // The threshold is compared with the squared distance itself: 0.5 means within about 0.71.
    int index = std::clamp(_currentWaypointIndex, 0, static_cast<int>(points.size()) - 1);
    glm::vec3 waypoint = points[static_cast<std::size_t>(index)];
    bool reachedEnd = false;
    float speedFactor = 1;
    // Several waypoints can be passed in one frame. With a threshold of 0.5, one 0.6 away (0.36
    // squared) is passed, while one 0.8 away (0.64) becomes the goal.
    for (;;) {
        waypoint = points[static_cast<std::size_t>(index)];
        const glm::vec3 offset = glm::vec3(p.x, waypoint.y, p.z) - waypoint;
        const float squared = glm::dot(offset, offset);
        // Negated so that a NaN distance stops the loop instead of counting as reached.
        if (!(squared < _stoppingDistance)) break;
        if (index + 1 < static_cast<int>(points.size())) {
            ++index;
            continue;
        }
        reachedEnd = true;
        // Eases the final move by the distance left: a squared distance of 0.125 against a
        // threshold of 0.5 gives half speed. The threshold is above zero here, since a squared
        // distance was less than it.
        if (_smoothStop) speedFactor = std::sqrt(squared / _stoppingDistance);
        break;
    }
    _currentWaypointIndex = index;

    // Taking the waypoint's height leaves only the horizontal gap, so a path above or below the
    // character's origin does not tilt the direction.
    const glm::vec3 flattened(p.x, waypoint.y, p.z);
    const glm::vec3 direction = Normalized(waypoint - flattened);
    // A zero direction gives nothing to look along, so the identity stands in for it.
    _targetRotation = direction == glm::vec3(0.0f) ? glm::quat(1, 0, 0, 0) : LookRotation(direction);
    const glm::quat rotation =
        RotateTowards(transform->Rotation(), _targetRotation, _rotationSpeed * deltaTime);
    transform->SetRotation(rotation);
    // At 90 degrees or more from the goal the character turns on the spot. Once closer it moves
    // straight along the direction to the waypoint, not along its current facing.
    if (IsEqualUsingDot(glm::dot(rotation, _targetRotation)) || Angle(rotation, _targetRotation) < 90.0f)
        MoveController(direction * _speed * speedFactor);

    const glm::vec3 offset = flattened - _lastCharacterPosition;
    // Still means less than 0.00001 units since the last frame; any larger shift restarts the
    // count. Turning on the spot adds to it, so a slow turn uses up part of the stuck timeout.
    const float stillFor =
        glm::dot(offset, offset) < 1e-10f ? _timeSinceLastPositionUpdate + deltaTime : 0.0f;
    _lastCharacterPosition = flattened;
    _timeSinceLastPositionUpdate = stillFor;

    // Arrival is tested first, so a character that reaches the end as the timeout runs out still
    // succeeds. TrySetResult is the last step in both branches because the awaiting code may start
    // a new request inside it.
    if (reachedEnd) {
        _hasPath = false;
        TrySetResult(NavigationResult::Success);
    } else if (stillFor > _stuckTimeoutSeconds) {
        _hasPath = false;
        TrySetResult(NavigationResult::Stuck);
    }
}

}  // namespace qf
