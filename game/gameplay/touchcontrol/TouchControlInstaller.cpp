/*
 * Binds the joystick by each class's Interfaces tuple, which lets the container tick the model and
 * initialize the presenter besides handing out ITouchControlModel.
 */
#include "game/gameplay/touchcontrol/TouchControlInstaller.h"

#include "game/foundation/container/BindingExtensions.h"
#include "game/gameplay/touchcontrol/TouchControlModel.h"
#include "game/gameplay/touchcontrol/TouchControlPresenter.h"

namespace qf {

void TouchControlInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<TouchControlModel>(container);
    BindInterfacesAsSingleTo<TouchControlPresenter>(container);
}

}  // namespace qf
