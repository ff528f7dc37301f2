#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/navigation/NavPath.h"
#include "engine/navigation/Seeker.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "game/gameplay/navigation/NavigationResult.h"

namespace engine::physics {
class CharacterController;
}

namespace qf {

// Walks an enemy's character controller along paths from its Seeker and turns it on the spot.
// Every end of a request is one of the four NavigationResults; the awaiting code runs at once,
// inside the step or the call that ended the request, and may start the next request there.
// Walking, turning and the stuck timer all run on scaled time.
//
// Authored fields: "_seeker" and "_characterController" (each falls back to the one on its own
// object), "_speed", "_rotationSpeed", "_stoppingDistance", "_stuckTimeoutSeconds", "_smoothStop".
class PlayerControllerNavigationAgent final : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<PlayerControllerNavigationAgent>& fields);

    // Cancelling the token ends only the returned wait; the agent walks on until Cancel or a new
    // request.
    engine::task::Task<NavigationResult> GoTo(const glm::vec3& target,
                                              engine::task::CancellationToken token = {});
    // `angle`: a world yaw in degrees.
    engine::task::Task<NavigationResult> RotateTo(float angle, engine::task::CancellationToken token = {});
    // Walks towards the point with no one waiting for the result (the chase).
    void SetTarget(const glm::vec3& target);
    void Cancel();

    float Speed() const noexcept { return _speed; }
    void SetSpeed(float speed) noexcept { _speed = speed; }
    float RotationSpeed() const noexcept { return _rotationSpeed; }
    void SetRotationSpeed(float degreesPerSecond) noexcept { _rotationSpeed = degreesPerSecond; }

    NavigationRequestType RequestType() const noexcept { return _navigationRequestType; }
    // The path being followed, if any, and the index of the point walked towards.
    const engine::navigation::NavPath* CurrentPath() const noexcept {
        return _hasPath ? &_currentPath : nullptr;
    }
    int CurrentWaypointIndex() const noexcept { return _currentWaypointIndex; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void TrySetResult(NavigationResult result);
    void ReplacePendingRequest();
    void SetTargetInternal(const glm::vec3& target);
    void OnPathProcessed(const engine::navigation::NavPath& path);
    void ProcessGoTo(float deltaTime);
    void ProcessRotateTo(float deltaTime);
    void MoveController(const glm::vec3& velocity);

    engine::scene::Handle<engine::navigation::Seeker> _seeker;
    engine::scene::Handle<engine::physics::CharacterController> _characterController;
    float _speed = 2;
    float _rotationSpeed = 90;
    float _stoppingDistance = 0.5f;
    float _stuckTimeoutSeconds = 3;
    bool _smoothStop = false;
    NavigationRequestType _navigationRequestType = NavigationRequestType::GoTo;
    // Reused between paths, so following path after path allocates nothing once grown.
    engine::navigation::NavPath _currentPath;
    bool _hasPath = false;
    glm::quat _targetRotation{1, 0, 0, 0};
    int _currentWaypointIndex = 0;
    std::optional<engine::task::TaskCompletionSource<NavigationResult>> _completionSource;
    glm::vec3 _lastCharacterPosition{0.0f};
    float _timeSinceLastPositionUpdate = 0;
    engine::scene::Handle<engine::scene::Transform> _characterTransform;

    // The request whose answer is awaited; answers to earlier ones are stale and dropped.
    std::uint64_t _pathRequestId = 0;
    engine::navigation::Seeker::CallbackId _pathCallback = 0;
    bool _reportedNoWorld = false;
};

}  // namespace qf
