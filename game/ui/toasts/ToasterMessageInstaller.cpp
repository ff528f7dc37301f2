/*
 * Registers the toast model and presenter by their interfaces, so code that asks for toasts need
 * not know either class.
 */
#include "game/ui/toasts/ToasterMessageInstaller.h"

#include "engine/di/Container.h"
#include "game/ui/toasts/ToasterMessageModel.h"
#include "game/ui/toasts/ToasterMessagePresenter.h"

namespace qf {

void ToasterMessageInstaller::InstallBindings(engine::di::Container& container) {
    container.BindInterfacesTo<ToasterMessageModel>().AsSingle();
    container.BindInterfacesTo<ToasterMessagePresenter>().AsSingle();
}

}  // namespace qf
