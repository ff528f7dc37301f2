#include "game/startup/composition/SceneInstallers.h"

#include "engine/di/ContainerError.h"
#include "game/analytics/tracking/MainScreenAdsTrackingModel.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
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
}

}  // namespace qf
