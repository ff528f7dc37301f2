/*
 * Serves the analytics session state straight from the shared savegame record: the timeout start
 * is read and written there directly, while the session number goes through a reactive property
 * built once by the constructor.
 */
#pragma once

#include <memory>
#include <tuple>

#include "game/foundation/reactive/ReactivePropertyWrapper.h"
#include "game/persistence/analytics/IAnalyticsPersistence.h"
#include "game/persistence/savegame/records/AnalyticsSavegame.h"

namespace qf {

class AnalyticsPersistence : public IAnalyticsPersistence {
  public:
    using Interfaces = std::tuple<IAnalyticsPersistence>;

    explicit AnalyticsPersistence(std::shared_ptr<AnalyticsSavegame> savegame);

    engine::time::DateTimeOffset SessionTimeoutStartedUtc() const override {
        return _savegame->SessionTimeoutStartedUtc;
    }
    void SetSessionTimeoutStartedUtc(engine::time::DateTimeOffset value) override {
        _savegame->SessionTimeoutStartedUtc = value;
    }
    // Callers share one property object, so they see the same value and subscriptions.
    std::shared_ptr<engine::rx::ReactiveProperty<int>> SessionNumber() const override {
        return _sessionNumber;
    }

  private:
    std::shared_ptr<AnalyticsSavegame> _savegame;
    std::shared_ptr<ReactivePropertyWrapper<int>> _sessionNumber;
};

}  // namespace qf
