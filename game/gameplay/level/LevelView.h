#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"

namespace qf {

// Marks the root object of a level. The development context binds it; nothing reads it.
class LevelView final : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<LevelView>&) {}
};

}  // namespace qf
