#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/services/rateus/RateUsModel.h"
#include "game/services/rateus/RateUsPanelView.h"
#include "game/startup/config/IAppConfig.h"
#include "game/ui/panels/PanelPresenter.h"

namespace qf {

// Rate: the store's review the first time, the store page once the review was asked for; the
// panel stays open. Either close button closes it and ends the model's flow.
class RateUsPanelPresenter final : public PanelPresenter<RateUsPanelView> {
  public:
    static constexpr const char* KPanelName = "rate_us_panel";

    RateUsPanelPresenter(std::shared_ptr<engine::di::Container> container,
                         std::shared_ptr<IDisposer> disposer, std::shared_ptr<IRateUsModel> model,
                         std::shared_ptr<IAppConfig> appConfig,
                         std::shared_ptr<IAnalyticsService> analyticsService);

    engine::task::Task<> CloseAsync() override;

  protected:
    void InitializeView() override;

  private:
    void RateUs();

    std::shared_ptr<IRateUsModel> _model;
    std::shared_ptr<IAppConfig> _appConfig;
    std::shared_ptr<IAnalyticsService> _analyticsService;
};

// The main screen's rate-us flow.
class RateUsInstaller {
  public:
    void InstallBindings(engine::di::Container& container);
};

}  // namespace qf
