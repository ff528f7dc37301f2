/*
 * Fills the containers of the loading scene and the main scene from authored references. Each
 * installer checks the references it needs before it binds anything and throws ContainerError when
 * one is empty, so a badly authored scene fails while its context is being built. Views already in
 * the scene are bound as ready instances, presenters and models as singles, and the rate-us panel
 * as a template.
 */
#include "game/startup/composition/SceneInstallers.h"

#include "engine/di/ContainerError.h"
#include "game/analytics/tracking/MainScreenAdsTrackingModel.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/services/rateus/RateUsPanelPresenter.h"
#include "game/services/rateus/RateUsPanelView.h"
#include "game/services/settings/SettingsPanelPresenter.h"
#include "game/shop/daily/ShopDailyRewards.h"
#include "game/shop/panels/ShopViews.h"
#include "game/startup/hud/MainScreenHud.h"
#include "game/startup/scenes/LoadingScreenPresenter.h"
#include "game/startup/scenes/LoadingScreenView.h"
#include "game/ui/hud/HudPresenters.h"

#ifdef QF_DEVELOPMENT_BUILD
#include "game/debug/cheats/MainScreenCheatContainer.h"
#endif

namespace qf {

void LoadingScreenContext::DescribeFields(engine::scene::FieldList<LoadingScreenContext>& fields) {
    // The text is the name the authored data uses for this field, so renaming it here alone would
    // leave the handle empty and make InstallBindings throw.
    fields.Add("_loadingScreenView", &LoadingScreenContext::_loadingScreenView);
}

void LoadingScreenContext::InstallBindings(engine::di::Container& container) {
    if (!_loadingScreenView)
        throw engine::di::ContainerError("LoadingScreenContext has no _loadingScreenView");
    container.Bind<LoadingScreenView>().FromInstance(detail::Unowned(*_loadingScreenView));
    BindInterfacesAsSingleTo<LoadingScreenPresenter>(container);
}

void MainScreenContextInstaller::DescribeFields(
    engine::scene::FieldList<MainScreenContextInstaller>& fields) {
    fields.Add("_mainScreenHudView", &MainScreenContextInstaller::_mainScreenHudView);
}

void MainScreenContextInstaller::InstallBindings(engine::di::Container& container) {
    MainScreenHudView* hud = _mainScreenHudView.Get();
    if (!hud) throw engine::di::ContainerError("MainScreenContextInstaller has no _mainScreenHudView");
    // All four parts are tested before the first Bind. The energy and coins views are dereferenced
    // below, and MainScreenHudPresenter would silently skip a missing button.
    if (!hud->GetHudEnergyView() || !hud->GetHudCoinsView() || !hud->SettingsButton() || !hud->PlayButton())
        throw engine::di::ContainerError(
            "MainScreenHudView needs _hudEnergyView, _hudCoinsView, _settingsButton and _playButton");
    container.Bind<MainScreenHudView>().FromInstance(detail::Unowned(*hud));
    // The two widgets are bound under their own types as well, so a class can depend on one widget
    // without knowing the whole HUD.
    container.Bind<HudEnergyView>().FromInstance(detail::Unowned(*hud->GetHudEnergyView()));
    container.Bind<HudCoinsView>().FromInstance(detail::Unowned(*hud->GetHudCoinsView()));
    BindInterfacesAsSingleTo<MainScreenAdsTrackingModel>(container);
    BindInterfacesAsSingleTo<HudEnergyPresenter>(container);
    BindInterfacesAsSingleTo<ShopDailyRewardsModel>(container);
    BindInterfacesAsSingleTo<ShopDailyRewardsPresenter::Factory>(container);
    BindInterfacesAsSingleTo<MainScreenSettingsPanelPresenter>(container);
    BindInterfacesAsSingleTo<MainScreenHudPresenter>(container);
    // Run directly as a plain object, so its bindings land in this same container.
    RateUsInstaller().InstallBindings(container);
#ifdef QF_DEVELOPMENT_BUILD
    BindCheatContainer<MainScreenCheatContainer>(container);
#endif
}

void MainScreenTemplateInstaller::DescribeFields(
    engine::scene::FieldList<MainScreenTemplateInstaller>& fields) {
    fields.Template("_rateUsPanelView", &MainScreenTemplateInstaller::_rateUsPanelView);
}

void MainScreenTemplateInstaller::InstallBindings(engine::di::Container& container) {
    if (!_rateUsPanelView)
        throw engine::di::ContainerError("MainScreenTemplateInstaller has no _rateUsPanelView");
    // Takes the handle itself, where the views above are bound as dereferenced instances.
    BindTemplate<RateUsPanelView>(container, _rateUsPanelView);
}

}  // namespace qf
