#pragma once

#include "engine/di/Container.h"
#include "engine/scene/FieldList.h"
#include "game/startup/context/MonoInstaller.h"

namespace qf {

// The savegame context's bindings: each record of the live savegame, chosen anew at every
// resolve so a rebuilt context never hands out a record of the savegame it replaced, and the
// models that live on saved data. Features join as they land.
class SavegameContextInstaller final : public MonoInstaller {
  public:
    static void DescribeFields(engine::scene::FieldList<SavegameContextInstaller>&) {}

    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace qf
