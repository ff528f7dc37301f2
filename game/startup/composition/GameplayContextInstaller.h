#pragma once

#include "engine/di/Container.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/startup/context/MonoInstaller.h"

namespace qf {

class UiBorderGlowView;

// The gameplay scene's context. The screen's feedback (border glow, floating texts, animation
// progress) is bound here; the level, player, enemies, camera and elevator join with their features.
//
// Authored fields: "_uiBorderGlowView".
class GameplayContextInstaller final : public MonoInstaller {
  public:
    static void DescribeFields(engine::scene::FieldList<GameplayContextInstaller>& fields);

    void InstallBindings(engine::di::Container& container) override;

  private:
    engine::scene::Handle<UiBorderGlowView> _uiBorderGlowView;
};

}  // namespace qf
