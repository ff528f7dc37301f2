#pragma once

#include "engine/di/Container.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/startup/context/MonoInstaller.h"

namespace qf {

class FloatingTextView;

// The gameplay scene's installer asset: the pool of floating texts, empty until the first hit.
//
// Authored fields: "_floatingTextView" (template).
class GameplayTemplateInstaller final : public MonoInstaller {
  public:
    static void DescribeFields(engine::scene::FieldList<GameplayTemplateInstaller>& fields);

    void InstallBindings(engine::di::Container& container) override;

  private:
    engine::scene::Handle<FloatingTextView> _floatingTextView;
};

}  // namespace qf
