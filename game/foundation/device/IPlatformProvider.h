/*
 * Lets callers ask about the running platform through yes-or-no questions or as the engine's own
 * enum value.
 */
#pragma once

#include "engine/device/DeviceInfo.h"

namespace qf {

class IPlatformProvider {
  public:
    virtual ~IPlatformProvider() = default;

    virtual bool IsMobile() const = 0;
    virtual bool IsAndroid() const = 0;
    virtual bool IsIos() const = 0;
    virtual bool IsEditor() const = 0;
    virtual engine::device::Platform Platform() const = 0;
};

}  // namespace qf
