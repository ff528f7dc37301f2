#pragma once

#include <cstdint>
#include <memory>

namespace engine::scene {

namespace detail {

// Shared between an object and every handle to it, so a handle can tell that its object is gone
// without touching the object's memory.
struct Liveness {
    bool alive = true;
};

}  // namespace detail

// What scene objects and components have in common: an identity and a life that ends when the
// scene destroys them, after which every Handle to them reads as null.
class Object {
  public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once the object has been destroyed. Only meaningful through a Handle or inside the
    // frame of destruction: the memory goes at the end of that frame.
    bool IsDestroyed() const noexcept { return !_liveness->alive; }
    std::uint64_t InstanceId() const noexcept { return _instanceId; }

    const std::shared_ptr<detail::Liveness>& Liveness() const noexcept { return _liveness; }

  protected:
    Object();

  private:
    friend class SceneManager;
    void MarkDestroyed() noexcept { _liveness->alive = false; }

    std::shared_ptr<detail::Liveness> _liveness;
    std::uint64_t _instanceId;
};

}  // namespace engine::scene
