#pragma once

#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/startup/context/ContextHierarchy.h"
#include "game/startup/context/MonoInstaller.h"

namespace qf {

// The context of one scene: the scene's installer components and installer assets, in that
// order. Built when its scene loads, as a child of the container named just before, unless it
// is authored not to run on load: then code runs it once (Run), and it becomes the root context,
// which outlives its scene.
//
// Authored fields: "_monoInstallers" (installer components of the scene), "_installerAssets"
// (installer asset files), "_runOnLoad" (default true), "_defaultParent" (where objects made
// through the scene's container without a parent go, such as the holders of its view pools; none:
// the active scene, which while a scene loads additively is not yet this one).
class SceneContext final : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<SceneContext>& fields);

    bool RunsOnLoad() const { return _runOnLoad; }
    engine::scene::Transform* DefaultParent() const { return _defaultParent.Get(); }

    // One more installer after the authored ones; only before the context runs.
    void AddInstaller(std::shared_ptr<engine::di::IInstaller> installer);
    // The authored installers, then the added ones. Throws std::runtime_error for an installer
    // reference that is empty or whose component is gone.
    InstallerList Installers() const;

    // Runs a context that does not run on load, as the root context of the hierarchy.
    void Run();

    // Null until the context runs.
    std::shared_ptr<engine::di::Container> GetContainer() const;
    bool IsRunning() const;

    // The hierarchy hands a scene context its running context when the scene loads.
    void Adopt(std::shared_ptr<LiveContext> context);

  private:
    std::vector<engine::scene::Handle<MonoInstaller>> _monoInstallers;
    std::vector<engine::scene::Handle<MonoInstaller>> _installerAssets;
    bool _runOnLoad = true;
    engine::scene::Handle<engine::scene::Transform> _defaultParent;

    InstallerList _added;
    std::weak_ptr<LiveContext> _live;
    std::weak_ptr<engine::di::Container> _rootContainer;
    bool _ran = false;
};

}  // namespace qf
