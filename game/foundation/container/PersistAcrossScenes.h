#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace qf {

// Keeps its object alive across scene loads that replace all loaded scenes. No settings.
class PersistAcrossScenes final : public engine::scene::Component {
  public:
    // Under the content name "PersistAcrossScenes". Called at start: a static registrar in this
    // library would be dropped by the linker.
    static void Register(engine::scene::ComponentRegistry& registry);

  protected:
    void Awake() override;
};

}  // namespace qf
