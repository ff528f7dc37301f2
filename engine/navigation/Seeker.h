#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/navigation/NavPath.h"
#include "engine/scene/Component.h"

namespace engine::navigation {

class NavigationWorld;

// Asks the navigation world for paths on behalf of one agent and hands each answer to its path
// callbacks. Only the latest request is answered: a new one replaces one still waiting, and the
// answer carries the id StartPath returned, so a listener can tell a stale path from its own.
class Seeker final : public scene::Component {
  public:
    using PathCallback = std::function<void(const NavPath&)>;
    using CallbackId = std::uint64_t;

    // The answer comes in the next answering pass of NavigationWorld::Current() (see there), never
    // inside this call. Throws std::logic_error when there is no navigation world.
    std::uint64_t StartPath(const glm::vec3& start, const glm::vec3& end);
    // The waiting request, if any, is never answered.
    void CancelCurrentPathRequest() noexcept { _pending = false; }
    bool IsDone() const noexcept { return !_pending; }
    // The id of the latest request; 0 before the first.
    std::uint64_t LastRequestId() const noexcept { return _requestId; }
    // The latest answer.
    const NavPath& LastPath() const noexcept { return _path; }

    // Callbacks may start a new request or remove any callback, themselves included.
    CallbackId AddPathCallback(PathCallback callback);
    void RemovePathCallback(CallbackId id);

  private:
    friend class NavigationWorld;

    void Answer(NavigationWorld& world);

    glm::vec3 _start{0.0f};
    glm::vec3 _end{0.0f};
    std::uint64_t _requestId = 0;
    bool _pending = false;
    bool _queued = false;
    NavPath _path;

    struct Entry {
        CallbackId id;
        PathCallback callback;
        bool removed = false;
    };

    std::vector<Entry> _callbacks;
    std::vector<Entry> _addedWhileDelivering;
    CallbackId _nextCallbackId = 1;
    bool _delivering = false;
    bool _removedWhileDelivering = false;
};

}  // namespace engine::navigation
