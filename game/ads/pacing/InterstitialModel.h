#pragma once

#include <memory>
#include <optional>
#include <tuple>

#include "engine/di/Injection.h"
#include "engine/di/Lifecycle.h"
#include "engine/task/Task.h"
#include "engine/time/DateTimeOffset.h"
#include "game/ads/IAdService.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/persistence/analytics/IAnalyticsPersistence.h"
#include "game/persistence/interstitial/IInterstitialPersistence.h"
#include "game/persistence/savegame/records/IapSavegame.h"
#include "game/startup/backend/IRemoteConfigService.h"

namespace qf {

class IInterstitialModel {
  public:
    virtual ~IInterstitialModel() = default;

    // Counts a level start and shows an interstitial when the pacing rules allow.
    virtual engine::task::Task<> TryPlayLevelStartInterstitial() = 0;
};

// Interstitials at level starts: never after ad removal was bought, from the second start of a
// session, at every n-th start and not sooner than a minimum time after the last one. The count
// of a session lives in the savegame; nothing in this game calls the level-start entry yet.
class InterstitialModel : public IInterstitialModel,
                          public engine::di::IInitializable,
                          public std::enable_shared_from_this<InterstitialModel> {
  public:
    using Interfaces = std::tuple<IInterstitialModel, engine::di::IInitializable>;
    using Inject = engine::di::Deps<IInterstitialPersistence, IapSavegame, IAnalyticsPersistence, IAdService,
                                    IRemoteConfigService, ITimeProvider, IDisposer>;

    InterstitialModel(std::shared_ptr<IInterstitialPersistence> persistence,
                      std::shared_ptr<IapSavegame> purchases,
                      std::shared_ptr<IAnalyticsPersistence> analyticsPersistence,
                      std::shared_ptr<IAdService> adService,
                      std::shared_ptr<IRemoteConfigService> remoteConfig,
                      std::shared_ptr<ITimeProvider> timeProvider, std::shared_ptr<IDisposer> disposer);

    void Initialize() override;
    engine::task::Task<> TryPlayLevelStartInterstitial() override;

  private:
    bool IsTooSoon() const;
    bool IsDue(int levelStartCount) const;

    std::shared_ptr<IInterstitialPersistence> _persistence;
    std::shared_ptr<IapSavegame> _purchases;
    std::shared_ptr<IAnalyticsPersistence> _analyticsPersistence;
    std::shared_ptr<IAdService> _adService;
    std::shared_ptr<IRemoteConfigService> _remoteConfig;
    std::shared_ptr<ITimeProvider> _timeProvider;
    std::shared_ptr<IDisposer> _disposer;
    // In memory only: the rule starts afresh with every run and savegame context.
    std::optional<engine::time::DateTimeOffset> _lastInterstitialTime;
};

}  // namespace qf
