#include "engine/scene/Object.h"

namespace engine::scene {

namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : _liveness(std::make_shared<detail::Liveness>()), _instanceId(nextInstanceId++) {}

// Also covers objects freed without going through Destroy (a failed load, the end of the manager).
Object::~Object() { _liveness->alive = false; }

}  // namespace engine::scene
