/*
 * Builds a child container for one object from its authored installers and ends it with that
 * object. Run turns the handles into an installer list and has the hierarchy run a context under
 * this object's transform. The LiveContext it gets back is the one piece of state that
 * GetContainer reads and OnDestroy ends.
 */
#include "game/startup/context/GameObjectContext.h"

#include <stdexcept>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace qf {

void GameObjectContext::Run() {
    if (_live) throw std::logic_error("The context on \"" + Name() + "\" runs once");
    InstallerList installers;
    for (std::size_t i = 0; i < _monoInstallers.size(); ++i) {
        MonoInstaller* installer = _monoInstallers[i].Get();
        if (!installer) {
            throw std::runtime_error("The context on \"" + Name() +
                                     "\" has no installer at _monoInstallers[" + std::to_string(i) + "]");
        }
        // This shared_ptr points at the component but counts references on its liveness token, so
        // dropping the list does not delete the installer.
        installers.push_back(std::shared_ptr<engine::di::IInstaller>(installer->Liveness(), installer));
    }
    _live = ContextHierarchy::Of(Manager()).RunChildContext(installers, &GetTransform());
}

std::shared_ptr<engine::di::Container> GameObjectContext::GetContainer() const {
    return _live && !_live->IsEnded() ? _live->GetContainer() : nullptr;
}

void GameObjectContext::OnDestroy() {
    // Moving _live out first leaves the member null, so GetContainer already returns null while
    // End runs.
    if (auto live = std::move(_live)) live->End();
}

}  // namespace qf
