#pragma once

#include <memory>
#include <tuple>

#include "engine/task/Task.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/persistence/flags/IFlagsPersistence.h"
#include "game/services/review/IInAppReviewService.h"
#include "game/ui/panels/IPanelManagementService.h"

namespace qf {

class IRateUsModel {
  public:
    virtual ~IRateUsModel() = default;

    // Until the in-app review has been asked for once.
    virtual bool ShouldShow() const = 0;
    virtual void SetRateUsComplete(bool complete) = 0;
    virtual bool RateUsReviewTriggered() const = 0;
    virtual engine::task::Task<> TryNativeAppReview() = 0;
    // The first time the own panel (rate or close), later the store's review directly.
    virtual engine::task::Task<> ShowRateUsPanel() = 0;
};

// The rate-us flow of the main screen. Its two flags live in the savegame, so the flow advances
// across starts. A running flow ends when the panel closes, however it was closed, and when the
// main screen's scope ends, so no caller waits for ever.
class RateUsModel : public IRateUsModel {
  public:
    using Interfaces = std::tuple<IRateUsModel>;

    RateUsModel(std::shared_ptr<IInAppReviewService> inAppReviewService,
                std::shared_ptr<IFlagsPersistence> flags,
                std::shared_ptr<IPanelManagementService> panelManagementService,
                std::shared_ptr<IDisposer> disposer);

    bool ShouldShow() const override { return !_flags->RateUsReviewTriggered(); }
    void SetRateUsComplete(bool complete) override { _state->complete = complete; }
    bool RateUsReviewTriggered() const override { return _flags->RateUsReviewTriggered(); }
    engine::task::Task<> TryNativeAppReview() override;
    engine::task::Task<> ShowRateUsPanel() override;

    bool RateUsComplete() const { return _state->complete; }

  private:
    // Shared with the waits, which may outlive the model when its scope ends.
    struct State {
        bool complete = false;
        bool opened = false;
    };

    std::shared_ptr<IInAppReviewService> _inAppReviewService;
    std::shared_ptr<IFlagsPersistence> _flags;
    std::shared_ptr<IPanelManagementService> _panelManagementService;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace qf
