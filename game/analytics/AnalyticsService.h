#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "engine/di/Injection.h"
#include "engine/services/IAnalytics.h"
#include "engine/services/IAttribution.h"
#include "engine/services/IBackend.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/analytics/attribution/IAdjustService.h"
#include "game/analytics/vocabulary/EventParam.h"
#include "game/analytics/vocabulary/EventType.h"
#include "game/economy/energy/IEnergyPersistence.h"
#include "game/economy/items/IItemCatalog.h"
#include "game/foundation/device/IEnvironmentProvider.h"
#include "game/foundation/device/IPlatformProvider.h"
#include "game/foundation/device/IPreferencesManager.h"
#include "game/foundation/probes/IFPSProvider.h"
#include "game/foundation/probes/IRamUsageProvider.h"
#include "game/persistence/analytics/IAnalyticsPersistence.h"

namespace qf {

// A parameter's value; none is sent as the empty text.
using EventParamValue = std::variant<std::monostate, std::string, int, std::int64_t, float, double>;
// The parameters of one event in the order they are sent. Each call builds its own list, so a
// call made while another is being sent cannot mix into it.
using EventParameters = std::vector<std::pair<EventParam, EventParamValue>>;

// Adds the common metadata to every event and hands it to the analytics backend by name and to
// the attribution service by token. Lives in the savegame context.
class AnalyticsService : public IAnalyticsService {
  public:
    using Interfaces = std::tuple<IAnalyticsService>;
    using Inject = engine::di::Deps<IEnvironmentProvider, IPlatformProvider, IFPSProvider, IRamUsageProvider,
                                    IAnalyticsPersistence, IPreferencesManager, IAdjustService,
                                    IEnergyPersistence, IItemCatalog>;

    // The outlets an analytics service talks to.
    struct Outlets {
        std::shared_ptr<engine::services::IAnalytics> Analytics;
        std::shared_ptr<engine::services::ICrashReporting> CrashReporting;
        std::shared_ptr<engine::services::IAttribution> Attribution;
        std::string DeviceUniqueIdentifier;
    };

    // Over the backend and attribution service chosen at start and this device's id.
    AnalyticsService(std::shared_ptr<IEnvironmentProvider> environmentProvider,
                     std::shared_ptr<IPlatformProvider> platformProvider,
                     std::shared_ptr<IFPSProvider> fpsProvider,
                     std::shared_ptr<IRamUsageProvider> ramUsageProvider,
                     std::shared_ptr<IAnalyticsPersistence> analyticsPersistence,
                     std::shared_ptr<IPreferencesManager> preferencesManager,
                     std::shared_ptr<IAdjustService> adjustService,
                     std::shared_ptr<IEnergyPersistence> energyPersistence,
                     std::shared_ptr<IItemCatalog> itemCatalog);
    AnalyticsService(std::shared_ptr<IEnvironmentProvider> environmentProvider,
                     std::shared_ptr<IPlatformProvider> platformProvider,
                     std::shared_ptr<IFPSProvider> fpsProvider,
                     std::shared_ptr<IRamUsageProvider> ramUsageProvider,
                     std::shared_ptr<IAnalyticsPersistence> analyticsPersistence,
                     std::shared_ptr<IPreferencesManager> preferencesManager,
                     std::shared_ptr<IAdjustService> adjustService,
                     std::shared_ptr<IEnergyPersistence> energyPersistence,
                     std::shared_ptr<IItemCatalog> itemCatalog, Outlets outlets);

    void TrackSessionStart() override;
    void TrackAdWatched(AdPlacement placement, AdType type) override;
    void TrackAdRevenue(const AdRevenueDto& revenue) override;
    void TrackTransaction(const TransactionData& transaction) override;
    void StartUpLoadingTime(float seconds) override;
    void TrackUiPopupInteraction(const std::string& panelName, UiInteractionType interaction) override;

  private:
    void LogAnalytics(EventType type, EventParameters parameters);
    void AddMetadata(EventParameters& parameters) const;
    void AddItems(EventParameters& parameters, const ItemList& items, EventParam (*idSlot)(int),
                  EventParam (*nameSlot)(int), EventParam (*amountSlot)(int)) const;
    void SendToAnalytics(EventType type, const EventParameters& parameters) const;
    void SendToAttribution(EventType type, const EventParameters& parameters) const;

    std::shared_ptr<IEnvironmentProvider> _environmentProvider;
    std::shared_ptr<IPlatformProvider> _platformProvider;
    std::shared_ptr<IFPSProvider> _fpsProvider;
    std::shared_ptr<IRamUsageProvider> _ramUsageProvider;
    std::shared_ptr<IAnalyticsPersistence> _analyticsPersistence;
    std::shared_ptr<IPreferencesManager> _preferencesManager;
    std::shared_ptr<IAdjustService> _adjustService;
    std::shared_ptr<IEnergyPersistence> _energyPersistence;
    std::shared_ptr<IItemCatalog> _itemCatalog;
    Outlets _outlets;
};

}  // namespace qf
