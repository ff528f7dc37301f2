#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/IAdNetwork.h"
#include "engine/services/IAttribution.h"
#include "engine/services/IBackend.h"
#include "engine/services/IInAppReview.h"
#include "engine/services/IGameServices.h"
#include "engine/services/ISocialSdk.h"
#include "engine/services/IStore.h"
#include "engine/services/Journal.h"

namespace engine::services {

// The outside services the game talks to, chosen at start. Unless the start-up or a test chooses
// others, each is its local stand-in in the backend folder (DataFolder::BackendPath()), with the
// device's id and the system clock, made on first use.
class Services {
  public:
    // The local stand-ins in that folder; the clock stamps their journals. The device's vibrator
    // journals into its "vibration.jsonl" from then on.
    static void UseLocal(const std::filesystem::path& folder, std::string deviceId,
                         UtcClock clock = SystemUtcClock());

    static std::shared_ptr<IBackend> Backend();
    static std::shared_ptr<IAttribution> Attribution();
    static std::shared_ptr<ISocialSdk> SocialSdk();
    static std::shared_ptr<IInAppReview> InAppReview();
    // Leaves its sign-in codes in the local backend's database.
    static std::shared_ptr<IGameServices> GameServices();
    static std::shared_ptr<IAdNetwork> AdNetwork();
    static std::shared_ptr<IStore> Store();

    static void SetBackend(std::shared_ptr<IBackend> backend);
    static void SetAttribution(std::shared_ptr<IAttribution> attribution);
    static void SetSocialSdk(std::shared_ptr<ISocialSdk> socialSdk);
    static void SetInAppReview(std::shared_ptr<IInAppReview> inAppReview);
    static void SetGameServices(std::shared_ptr<IGameServices> gameServices);
    static void SetAdNetwork(std::shared_ptr<IAdNetwork> adNetwork);
    static void SetStore(std::shared_ptr<IStore> store);
    // The price table the local store writes when its folder has none; kept across UseLocal.
    static void SetStoreDefaultPrices(nlohmann::json prices);

    // Forgets every choice; the next use makes the defaults again.
    static void Reset();
};

}  // namespace engine::services
