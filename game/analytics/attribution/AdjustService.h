/*
 * Declares the service that sits between the game's device, preference and logging interfaces and
 * the engine's attribution service. Inject names the collaborators in the order of the shorter
 * constructor's parameters, so the two must change together. Initialize comes in through
 * IInitializable and AdjustId through IAdjustService, and both are listed in Interfaces.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/di/Injection.h"
#include "engine/di/Lifecycle.h"
#include "engine/services/IAttribution.h"
#include "game/analytics/attribution/AdjustView.h"
#include "game/analytics/attribution/IAdjustService.h"
#include "game/foundation/device/IEnvironmentProvider.h"
#include "game/foundation/device/IPlatformProvider.h"
#include "game/foundation/device/IPreferencesManager.h"
#include "game/foundation/logging/ILogger.h"

namespace qf {

// Starts the attribution service with the root context and records the device's advertising id.
class AdjustService : public IAdjustService, public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<IAdjustService, engine::di::IInitializable>;
    using Inject =
        engine::di::Deps<AdjustView, IEnvironmentProvider, IPlatformProvider, IPreferencesManager, ILogger>;

    // Over the attribution service chosen at start.
    AdjustService(std::shared_ptr<AdjustView> adjustView,
                  std::shared_ptr<IEnvironmentProvider> environmentProvider,
                  std::shared_ptr<IPlatformProvider> platformProvider,
                  std::shared_ptr<IPreferencesManager> preferencesManager, std::shared_ptr<ILogger> logger);
    // Takes the attribution service from the caller, which lets a test or tool pass its own. That
    // parameter has no entry in Inject, so the dependency list fits the constructor above and not
    // this one.
    AdjustService(std::shared_ptr<AdjustView> adjustView,
                  std::shared_ptr<IEnvironmentProvider> environmentProvider,
                  std::shared_ptr<IPlatformProvider> platformProvider,
                  std::shared_ptr<IPreferencesManager> preferencesManager, std::shared_ptr<ILogger> logger,
                  std::shared_ptr<engine::services::IAttribution> attribution);

    void Initialize() override;
    std::optional<std::string> AdjustId() const override;

    // What Initialize hands the attribution service.
    engine::services::AttributionConfig BuildConfig() const;

  private:
    void RecordAdvertisingId();

    // Shared ownership: whatever these pointers hold stays alive at least as long as this service
    // does.
    std::shared_ptr<AdjustView> _adjustView;
    std::shared_ptr<IEnvironmentProvider> _environmentProvider;
    std::shared_ptr<IPlatformProvider> _platformProvider;
    std::shared_ptr<IPreferencesManager> _preferencesManager;
    std::shared_ptr<ILogger> _logger;
    // The one collaborator that is not part of Inject.
    std::shared_ptr<engine::services::IAttribution> _attribution;
};

}  // namespace qf
