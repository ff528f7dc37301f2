#include "engine/services/Services.h"

#include <mutex>
#include <optional>

#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Vibrator.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalAttribution.h"
#include "engine/services/LocalBackend.h"
#include "engine/services/LocalInAppReview.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/LocalSocialSdk.h"
#include "engine/services/LocalStore.h"

namespace engine::services {

namespace {

struct Choice {
    std::mutex mutex;
    std::optional<std::filesystem::path> folder;
    std::optional<std::string> deviceId;
    UtcClock clock;
    std::shared_ptr<IBackend> backend;
    std::shared_ptr<IAttribution> attribution;
    std::shared_ptr<ISocialSdk> socialSdk;
    std::shared_ptr<IInAppReview> inAppReview;
    std::shared_ptr<IGameServices> gameServices;
    std::shared_ptr<IAdNetwork> adNetwork;
    std::shared_ptr<IStore> store;
    nlohmann::json storePrices = nlohmann::json::object();

    std::filesystem::path Folder() { return folder ? *folder : device::DataFolder::BackendPath(); }
    std::string DeviceId() {
        return deviceId ? *deviceId : device::DeviceInfo::Instance().DeviceUniqueIdentifier();
    }
    UtcClock Clock() { return clock ? clock : SystemUtcClock(); }
    std::shared_ptr<IBackend> MakeBackend() {
        if (!backend) backend = LocalBackend::InFolder(Folder(), Clock(), DeviceId());
        return backend;
    }
};

Choice& Shared() {
    static Choice choice;
    return choice;
}

}  // namespace

void Services::UseLocal(const std::filesystem::path& folder, std::string deviceId, UtcClock clock) {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    choice.folder = folder;
    choice.deviceId = std::move(deviceId);
    choice.clock = std::move(clock);
    choice.backend.reset();
    choice.attribution.reset();
    choice.socialSdk.reset();
    choice.inAppReview.reset();
    auto vibrations = std::make_shared<JsonLinesJournal>(folder / "vibration.jsonl", choice.Clock());
    device::Vibrator::SetJournal([vibrations](std::string_view call, const nlohmann::ordered_json& args) {
        vibrations->Record(call, args);
    });
    choice.gameServices.reset();
    choice.adNetwork.reset();
    choice.store.reset();
}

std::shared_ptr<IBackend> Services::Backend() {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    return choice.MakeBackend();
}

std::shared_ptr<IAttribution> Services::Attribution() {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    if (!choice.attribution) {
        choice.attribution = LocalAttribution::InFolder(choice.Folder(), choice.DeviceId(), choice.Clock());
    }
    return choice.attribution;
}

std::shared_ptr<ISocialSdk> Services::SocialSdk() {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    if (!choice.socialSdk) choice.socialSdk = LocalSocialSdk::InFolder(choice.Folder(), choice.Clock());
    return choice.socialSdk;
}

std::shared_ptr<IInAppReview> Services::InAppReview() {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    if (!choice.inAppReview) choice.inAppReview = LocalInAppReview::InFolder(choice.Folder(), choice.Clock());
    return choice.inAppReview;
}

void Services::SetInAppReview(std::shared_ptr<IInAppReview> inAppReview) {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    choice.inAppReview = std::move(inAppReview);
}

std::shared_ptr<IGameServices> Services::GameServices() {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    if (!choice.gameServices) {
        // The codes must land where the backend's accounts look for them.
        std::shared_ptr<SqliteStore> store;
        if (auto local = std::dynamic_pointer_cast<LocalBackend>(choice.MakeBackend()))
            store = local->Store();
        choice.gameServices = LocalGameServices::InFolder(choice.Folder(), std::move(store), choice.Clock());
    }
    return choice.gameServices;
}

void Services::SetGameServices(std::shared_ptr<IGameServices> gameServices) {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    choice.gameServices = std::move(gameServices);
}

std::shared_ptr<IAdNetwork> Services::AdNetwork() {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    if (!choice.adNetwork) choice.adNetwork = LocalAdNetwork::InFolder(choice.Folder(), choice.Clock());
    return choice.adNetwork;
}

std::shared_ptr<IStore> Services::Store() {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    if (!choice.store)
        choice.store = LocalStore::InFolder(choice.Folder(), choice.storePrices, choice.Clock());
    return choice.store;
}

void Services::SetBackend(std::shared_ptr<IBackend> backend) {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    // A null pointer empties the slot, so the next Backend call builds a local one.
    choice.backend = std::move(backend);
}

void Services::SetAttribution(std::shared_ptr<IAttribution> attribution) {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    choice.attribution = std::move(attribution);
}

void Services::SetSocialSdk(std::shared_ptr<ISocialSdk> socialSdk) {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    choice.socialSdk = std::move(socialSdk);
}

void Services::SetAdNetwork(std::shared_ptr<IAdNetwork> adNetwork) {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    choice.adNetwork = std::move(adNetwork);
}

void Services::SetStore(std::shared_ptr<IStore> store) {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    choice.store = std::move(store);
}

void Services::SetStoreDefaultPrices(nlohmann::json prices) {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    choice.storePrices = std::move(prices);
}

void Services::Reset() {
    auto& choice = Shared();
    std::lock_guard lock(choice.mutex);
    choice.folder.reset();
    choice.deviceId.reset();
    choice.clock = nullptr;
    choice.backend.reset();
    choice.attribution.reset();
    choice.socialSdk.reset();
    choice.inAppReview.reset();
    device::Vibrator::SetJournal({});
    choice.gameServices.reset();
    choice.adNetwork.reset();
    choice.store.reset();
    choice.storePrices = nlohmann::json::object();
}

}  // namespace engine::services
