/*
 * Joins two ids from the preferences into one display string, read anew at each call.
 */
#include "game/startup/UserInfoService.h"

#include <stdexcept>
#include <utility>

#include "game/foundation/device/PreferencesManager.h"

namespace qf {

UserInfoService::UserInfoService() : UserInfoService(PreferencesManager::Instance()) {}

UserInfoService::UserInfoService(std::shared_ptr<IPreferencesManager> preferencesManager)
    : _preferencesManager(std::move(preferencesManager)) {
    // Rejecting null here lets GetUserId dereference without a check.
    if (!_preferencesManager) throw std::invalid_argument("preferencesManager");
}

// Ids "u1" and "f9" give "u1 / f9".
std::string UserInfoService::GetUserId() const {
    return _preferencesManager->UserId() + Separator + _preferencesManager->FirebaseId();
}

}  // namespace qf
