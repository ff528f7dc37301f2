/*
 * Declares a stateless implementation of IEnvironmentProvider, whose single answer is settled when
 * its .cpp is compiled.
 */
#pragma once

#include <tuple>

#include "game/foundation/SingletonBase.h"
#include "game/foundation/device/IEnvironmentProvider.h"

namespace qf {

class EnvironmentProvider : public SingletonBase<EnvironmentProvider>, public IEnvironmentProvider {
  public:
    using Interfaces = std::tuple<IEnvironmentProvider>;

    bool IsDebugBuild() const override;
};

}  // namespace qf
