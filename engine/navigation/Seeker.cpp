#include "engine/navigation/Seeker.h"

#include <algorithm>
#include <stdexcept>

#include "engine/navigation/NavigationWorld.h"

namespace engine::navigation {

std::uint64_t Seeker::StartPath(const glm::vec3& start, const glm::vec3& end) {
    NavigationWorld& world = NavigationWorld::Current();
    _start = start;
    _end = end;
    _pending = true;
    ++_requestId;
    if (!_queued) {
        world.Enqueue(*this);
        _queued = true;
    }
    return _requestId;
}

void Seeker::Answer(NavigationWorld& world) {
    world.FindPath(_start, _end, _path);
    _path.requestId = _requestId;
    // Cleared before the callbacks run: one of them may start the next request at once.
    _pending = false;

    _delivering = true;
    for (std::size_t i = 0; i < _callbacks.size(); ++i) {
        if (!_callbacks[i].removed) _callbacks[i].callback(_path);
    }
    _delivering = false;
    if (_removedWhileDelivering) {
        std::erase_if(_callbacks, [](const Entry& entry) { return entry.removed; });
        _removedWhileDelivering = false;
    }
    for (Entry& added : _addedWhileDelivering) _callbacks.push_back(std::move(added));
    _addedWhileDelivering.clear();
}

Seeker::CallbackId Seeker::AddPathCallback(PathCallback callback) {
    if (!callback) throw std::invalid_argument("callback");
    const CallbackId id = _nextCallbackId++;
    // Growing the list would move the callback that is running.
    (_delivering ? _addedWhileDelivering : _callbacks).push_back(Entry{id, std::move(callback)});
    return id;
}

void Seeker::RemovePathCallback(CallbackId id) {
    auto matches = [id](const Entry& entry) { return entry.id == id && !entry.removed; };
    std::erase_if(_addedWhileDelivering, matches);
    auto at = std::find_if(_callbacks.begin(), _callbacks.end(), matches);
    if (at == _callbacks.end()) return;
    if (_delivering) {
        // Kept until delivery ends: it may be the callback that is running.
        at->removed = true;
        _removedWhileDelivering = true;
    } else {
        _callbacks.erase(at);
    }
}

}  // namespace engine::navigation
