#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "game/foundation/SingletonBase.h"
#include "game/foundation/device/IPreferencesManager.h"
#include "game/startup/IUserInfoService.h"

namespace qf {

// Formats the ids the start screen and the settings panel show. The start-up reaches it before
// any container exists; the root context binds this very instance.
class UserInfoService : public SingletonBase<UserInfoService>, public IUserInfoService {
  public:
    using Interfaces = std::tuple<IUserInfoService>;

    static constexpr const char* Separator = " / ";

    // Over the process-wide preferences.
    UserInfoService();
    // Over preferences of the caller's; separate instances are for tests.
    explicit UserInfoService(std::shared_ptr<IPreferencesManager> preferencesManager);

    std::string GetUserId() const override;

  private:
    std::shared_ptr<IPreferencesManager> _preferencesManager;
};

}  // namespace qf
