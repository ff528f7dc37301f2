#pragma once

#include <cstddef>
#include <vector>

#include "engine/anim/rig/Rig.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"

namespace engine::anim {

class Animator;

struct RigLayer {
    scene::Handle<Rig> rig;
    bool active = true;
};

// Applies its layers' rigs, in layer order, after the motions of the Animator on the same object,
// and only while that animator runs. A layer that is not active, or whose rig is missing,
// disabled or inactive, contributes nothing.
//
// Authored as "_layerRigs" (rig references, null allowed) with "_layerActive" beside them (0 or 1;
// a missing flag means active). Build collects the rigs' constraints; changing the layers makes the
// next evaluation build again, and so does the first one. Constraint settings (sources, targets,
// weights) are read every frame and need no build.
class RigBuilder : public scene::Component {
  public:
    static void DescribeFields(scene::FieldList<RigBuilder>& fields);

    const std::vector<RigLayer>& Layers() const;
    // Throws std::out_of_range for an index past the last layer.
    void SetLayer(std::size_t index, RigLayer layer);
    void AddLayer(RigLayer layer);

    void Build();
    bool IsBuilt() const noexcept { return _built; }

  private:
    friend class Animator;

    // Called by the animator around its motions.
    void RestorePose();
    void Evaluate();

    void WriteAuthored();

    std::vector<scene::Handle<Rig>> _layerRigs;
    std::vector<int> _layerActive;

    mutable std::vector<RigLayer> _layers;
    mutable bool _layersRead = false;
    std::vector<scene::Handle<RigConstraint>> _constraints;
    bool _built = false;
};

}  // namespace engine::anim
