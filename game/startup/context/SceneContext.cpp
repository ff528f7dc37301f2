/*
 * Collects a scene's installers and gives access to the container built from them, which arrives
 * by one of two paths. Adopt takes a LiveContext that was started elsewhere, while Run builds a
 * root container from Installers. Both results are held weakly, so this component keeps neither
 * alive, and GetContainer and IsRunning ask the adopted context before the root one.
 */
#include "game/startup/context/SceneContext.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace qf {

namespace {

// One empty or dead handle fails the whole list, and the message names the field and index: a
// missing second entry reads _monoInstallers[1].
void AddAuthored(InstallerList& list, const std::vector<engine::scene::Handle<MonoInstaller>>& installers,
                 const char* field, const std::string& owner) {
    for (std::size_t i = 0; i < installers.size(); ++i) {
        MonoInstaller* installer = installers[i].Get();
        if (!installer) {
            throw std::runtime_error("The scene context on \"" + owner + "\" has no installer at " + field +
                                     "[" + std::to_string(i) + "]");
        }
        // The scene owns the component; the list only shares its liveness.
        list.push_back(std::shared_ptr<engine::di::IInstaller>(installer->Liveness(), installer));
    }
}

}  // namespace

void SceneContext::DescribeFields(engine::scene::FieldList<SceneContext>& fields) {
    fields.Add("_monoInstallers", &SceneContext::_monoInstallers)
        .Template("_installerAssets", &SceneContext::_installerAssets)
        .Add("_runOnLoad", &SceneContext::_runOnLoad)
        .Add("_defaultParent", &SceneContext::_defaultParent);
}

void SceneContext::AddInstaller(std::shared_ptr<engine::di::IInstaller> installer) {
    if (!installer) throw std::invalid_argument("installer");
    // _ran covers the root path and _live the adopted one. An installer added after Run would miss
    // the list that Run has already passed on.
    if (_ran || !_live.expired()) throw std::logic_error("Installers are added before the context runs");
    _added.push_back(std::move(installer));
}

InstallerList SceneContext::Installers() const {
    InstallerList list;
    AddAuthored(list, _monoInstallers, "_monoInstallers", Name());
    AddAuthored(list, _installerAssets, "_installerAssets", Name());
    list.insert(list.end(), _added.begin(), _added.end());
    return list;
}

void SceneContext::Run() {
    if (_runOnLoad) throw std::logic_error("A scene context that runs on load is run by its scene");
    if (_ran) throw std::logic_error("The context on \"" + Name() + "\" runs once");
    // Set before the root context is built, so a Run that throws still counts as the one run: a
    // second call gets the logic_error, and AddInstaller refuses as well.
    _ran = true;
    _rootContainer = ContextHierarchy::Of(Manager()).RunRootContext(Installers());
    // Installers() returned a copy, so this only gives up the component's own shares of the added
    // installers.
    _added.clear();
}

std::shared_ptr<engine::di::Container> SceneContext::GetContainer() const {
    if (auto live = _live.lock()) return live->GetContainer();
    return _rootContainer.lock();
}

bool SceneContext::IsRunning() const {
    if (auto live = _live.lock()) return live->IsRunning();
    auto root = _rootContainer.lock();
    // A root container that has expired counts as not running, just like one that is still held
    // somewhere but was dropped.
    return root && !root->IsDropped();
}

void SceneContext::Adopt(std::shared_ptr<LiveContext> context) { _live = std::move(context); }

}  // namespace qf
