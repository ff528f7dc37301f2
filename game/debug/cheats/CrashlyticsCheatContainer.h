#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "engine/debugpanel/DebugOption.h"
#include "engine/device/ForcedCrash.h"
#include "engine/di/Injection.h"
#include "game/debug/cheats/CheatContainer.h"
#include "game/foundation/logging/ILogger.h"

namespace engine::debugpanel {
template <>
struct EnumMembers<engine::device::ForcedCrashCategory> {
    static std::vector<EnumMember> Get() { return {{0, "AccessViolation"}, {1, "FatalError"}, {2, "Abort"}}; }
};
}  // namespace engine::debugpanel

namespace qf {

// "Crashlytics": an error line and a real crash of a chosen kind, to try crash reporting out.
class CrashlyticsCheatContainer final : public CheatContainer {
  public:
    static constexpr const char* KCategoryName = "Crashlytics";
    using Inject = engine::di::Deps<ILogger>;

    explicit CrashlyticsCheatContainer(std::shared_ptr<ILogger> logger);

    std::string CategoryName() const override { return KCategoryName; }

  protected:
    void DescribeMembers(CheatMembers&) override {}

  private:
    engine::device::ForcedCrashCategory _crashCategory = engine::device::ForcedCrashCategory::AccessViolation;
};

}  // namespace qf
