#include "game/startup/composition/SceneInstallers.h"

#include "engine/di/ContainerError.h"
#include "game/analytics/tracking/MainScreenAdsTrackingModel.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/services/rateus/RateUsPanelPresenter.h"
#include "game/services/rateus/RateUsPanelView.h"
#include "game/services/settings/SettingsPanelPresenter.h"
#include "game/startup/scenes/LoadingScreenPresenter.h"
#include "game/startup/scenes/LoadingScreenView.h"

namespace qf {

void LoadingScreenContext::DescribeFields(engine::scene::FieldList<LoadingScreenContext>& fields) {
    fields.Add("_loadingScreenView", &LoadingScreenContext::_loadingScreenView);
}

void LoadingScreenContext::InstallBindings(engine::di::Container& container) {
    if (!_loadingScreenView)
        throw engine::di::ContainerError("LoadingScreenContext has no _loadingScreenView");
    container.Bind<LoadingScreenView>().FromInstance(detail::Unowned(*_loadingScreenView));
    BindInterfacesAsSingleTo<LoadingScreenPresenter>(container);
}

void MainScreenContextInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<MainScreenAdsTrackingModel>(container);
    BindInterfacesAsSingleTo<MainScreenSettingsPanelPresenter>(container);
    RateUsInstaller().InstallBindings(container);
}

void MainScreenTemplateInstaller::DescribeFields(
    engine::scene::FieldList<MainScreenTemplateInstaller>& fields) {
    fields.Template("_rateUsPanelView", &MainScreenTemplateInstaller::_rateUsPanelView);
}

void MainScreenTemplateInstaller::InstallBindings(engine::di::Container& container) {
    if (!_rateUsPanelView)
        throw engine::di::ContainerError("MainScreenTemplateInstaller has no _rateUsPanelView");
    BindTemplate<RateUsPanelView>(container, _rateUsPanelView);
}

}  // namespace qf
