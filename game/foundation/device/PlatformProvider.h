#pragma once

#include <tuple>

#include "engine/device/DeviceInfo.h"
#include "game/foundation/SingletonBase.h"
#include "game/foundation/device/IPlatformProvider.h"

namespace qf {

// The desktop build is a device build: not the editor, not mobile.
class PlatformProvider : public SingletonBase<PlatformProvider>, public IPlatformProvider {
  public:
    using Interfaces = std::tuple<IPlatformProvider>;

    PlatformProvider();
    // For tests that ask how another platform would answer.
    explicit PlatformProvider(engine::device::Platform platform);

    bool IsMobile() const override;
    bool IsAndroid() const override;
    bool IsIos() const override;
    bool IsEditor() const override;
    engine::device::Platform Platform() const override;

  private:
    engine::device::Platform _platform;
};

}  // namespace qf
