#pragma once

#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/startup/context/ContextHierarchy.h"
#include "game/startup/context/MonoInstaller.h"

namespace qf {

// A child context carried by an object: made from a template, run as a child of the container
// named last, and ended when its object is destroyed. Objects made through its container without
// a parent go below its object.
//
// Authored fields: "_monoInstallers" (installer components of the object's tree).
class GameObjectContext : public engine::scene::Component {
  public:
    template <class T>
    static void DescribeContextFields(engine::scene::FieldList<T>& fields) {
        fields.Add("_monoInstallers", &GameObjectContext::_monoInstallers);
    }

    // Once. Throws std::logic_error when it already ran or no parent is named.
    void Run();

    // Null before Run and once ended.
    std::shared_ptr<engine::di::Container> GetContainer() const;
    bool IsRunning() const { return _live && _live->IsRunning(); }

  protected:
    void OnDestroy() override;

  private:
    std::vector<engine::scene::Handle<MonoInstaller>> _monoInstallers;
    std::shared_ptr<LiveContext> _live;
};

}  // namespace qf
