#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "game/persistence/signin/AuthenticationType.h"

namespace qf {

// The sign-in state chosen by the player, kept across restarts.
class IAuthenticationModel {
  public:
    virtual ~IAuthenticationModel() = default;

    virtual qf::AuthenticationType GetState() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<qf::AuthenticationType> AuthenticationType() const = 0;
    virtual void SetState(qf::AuthenticationType type) = 0;
};

}  // namespace qf
