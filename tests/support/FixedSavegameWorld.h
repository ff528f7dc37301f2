/*
 * Each class answers an interface or config of the game with constants, so no reply depends on the
 * host's clock, device or earlier calls. The setters change nothing, and the update stream is held
 * privately and never fired here. The objects work independently of one another; only the logger
 * constrains how it is created.
 */
#pragma once

// The fixed surroundings of a savegame service outside the game: a silent logger, a stopped
// clock, a fixed energy maximum and a desktop platform. The benchmark and the fuzzer share them.

#include <memory>
#include <string>
#include <string_view>

#include "engine/rx/Subject.h"
#include "engine/time/DateTimeOffset.h"
#include "engine/time/TimeSpan.h"
#include "game/economy/EnergyConfig.h"
#include "game/foundation/device/IPlatformProvider.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/time/ITimeProvider.h"

namespace qf::testing {

class QuietLogger : public ILogger, public std::enable_shared_from_this<QuietLogger> {
  public:
    using ILogger::Log;
    void Log(LogKind, std::string_view, std::string_view, LogContext) override {}
    bool IsEnabled() const override { return false; }
    void SetIsEnabled(bool) override {}
    // Hands back this same logger and ignores the tag. The object must already be owned by a
    // std::shared_ptr, for instance from std::make_shared; on a stack instance shared_from_this
    // throws std::bad_weak_ptr.
    std::shared_ptr<ILogger> SetTag(std::string) override { return shared_from_this(); }
};

class FixedTime : public ITimeProvider {
  public:
    float DeltaTime() const override { return 0.0f; }
    float UnscaledDeltaTime() const override { return 0.0f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    engine::time::DateTimeOffset UtcNow() const override {
        // The zero offset makes this 14:15:16 in UTC itself, whatever the machine's time zone.
        return engine::time::DateTimeOffset(2024, 3, 5, 14, 15, 16, engine::time::TimeSpan::Zero);
    }
    engine::rx::Observable<TimeData> OnUpdate() const override { return _onUpdate; }

  private:
    // Created with the object, so OnUpdate has a subject to return from the first call, and
    // repeated calls share it.
    std::shared_ptr<engine::rx::Subject<TimeData>> _onUpdate =
        std::make_shared<engine::rx::Subject<TimeData>>();
};

class FixedEnergy : public EnergyConfig {
  public:
    FixedEnergy() : EnergyConfig(Fields()) {}
};

class DevicePlatform : public IPlatformProvider {
  public:
    bool IsMobile() const override { return false; }
    bool IsAndroid() const override { return false; }
    bool IsIos() const override { return false; }
    bool IsEditor() const override { return false; }
    // Agrees with the flags above: a Linux player is neither mobile nor the editor.
    engine::device::Platform Platform() const override { return engine::device::Platform::LinuxPlayer; }
};

}  // namespace qf::testing
