/*
 * Declares a presenter whose dependencies are listed in Inject and which is started through
 * IInitializable. Nothing is subscribed until Initialize runs; from then on the banner's state
 * drives OnBannerShowing.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "game/ads/max/IMaxBanner.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/services/settings/SettingsPanelPresenter.h"
#include "game/startup/hud/GameplayHudView.h"

namespace qf {

// The pause button opens the level's settings panel, and the HUD keeps clear of the banner while
// it shows.
class GameplayHudPresenter : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;
    using Inject = engine::di::Deps<GameplayHudView, ISettingsPanelPresenter, IDisposer, IMaxBanner>;

    // Takes its parameters in the order of the types in Inject. Throws when one is null or the
    // view lacks a needed part.
    GameplayHudPresenter(std::shared_ptr<GameplayHudView> view,
                         std::shared_ptr<ISettingsPanelPresenter> settingsPanelPresenter,
                         std::shared_ptr<IDisposer> disposer, std::shared_ptr<IMaxBanner> banner);

    void Initialize() override;

  private:
    void OnBannerShowing(bool showing);

    std::shared_ptr<GameplayHudView> _view;
    std::shared_ptr<ISettingsPanelPresenter> _settingsPanelPresenter;
    // Holds both subscriptions made in Initialize, so they last as long as it keeps them.
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<IMaxBanner> _banner;
};

}  // namespace qf
