#pragma once

#include "engine/rx/Disposable.h"

namespace engine::di {

// Hooks a context drives on the single instances it created. Disposal uses the engine's
// one disposable interface, engine::rx::IDisposable.

class IInitializable {
  public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class ITickable {
  public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

class ILateTickable {
  public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

}  // namespace engine::di
