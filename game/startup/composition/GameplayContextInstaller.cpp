#include "game/startup/composition/GameplayContextInstaller.h"

#include "engine/di/ContainerError.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/ui/floatingtext/AnimationProgressModel.h"
#include "game/ui/floatingtext/FloatingTextSpawner.h"
#include "game/ui/floatingtext/UiBorderGlowView.h"

namespace qf {

void GameplayContextInstaller::DescribeFields(engine::scene::FieldList<GameplayContextInstaller>& fields) {
    fields.Add("_uiBorderGlowView", &GameplayContextInstaller::_uiBorderGlowView);
}

void GameplayContextInstaller::InstallBindings(engine::di::Container& container) {
    if (!_uiBorderGlowView)
        throw engine::di::ContainerError("GameplayContextInstaller has no _uiBorderGlowView");
    container.Bind<UiBorderGlowView>().FromInstance(detail::Unowned(*_uiBorderGlowView));

    BindInterfacesAsSingleTo<AnimationProgressModel>(container);
    BindInterfacesAsSingleTo<FloatingTextSpawner>(container);
}

}  // namespace qf
