#pragma once

#include <memory>
#include <string>

#include "engine/di/Injection.h"
#include "game/debug/cheats/CheatContainer.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/services/notifications/IPushNotificationService.h"

namespace qf {

// "Push Notifications": a test notification five seconds from now.
//
// "Now" is the game's clock, the one the notification service compares fire times with, so the
// headless run's virtual time schedules it too.
class PushNotificationCheatContainer final : public CheatContainer {
  public:
    static constexpr const char* KCategoryName = "Push Notifications";
    using Inject = engine::di::Deps<IPushNotificationService, ITimeProvider>;

    PushNotificationCheatContainer(std::shared_ptr<IPushNotificationService> pushNotificationService,
                                   std::shared_ptr<ITimeProvider> timeProvider);

    std::string CategoryName() const override { return KCategoryName; }

    void ScheduleTestNotificationIn5Seconds();

  protected:
    void DescribeMembers(CheatMembers& members) override;

  private:
    std::shared_ptr<IPushNotificationService> _pushNotificationService;
    std::shared_ptr<ITimeProvider> _timeProvider;
};

}  // namespace qf
