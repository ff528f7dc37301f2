#pragma once

#include "engine/scene/FieldList.h"
#include "game/startup/context/GameObjectContext.h"

namespace qf {

// The savegame context: a child of the root context that binds the records of the live
// savegame and what lives on them. Scene switching makes it from its template at the first load
// and again after the savegame was replaced.
class SavegameContextView final : public GameObjectContext {
  public:
    static void DescribeFields(engine::scene::FieldList<SavegameContextView>& fields) {
        DescribeContextFields(fields);
    }
};

}  // namespace qf
