#pragma once

#include "engine/di/Container.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/startup/context/MonoInstaller.h"

namespace qf {

class LoadingScreenView;
class RateUsPanelView;
class MainScreenHudView;

// The loading scene's context: its own overlay object and presenter, not the root template.
//
// Authored fields: "_loadingScreenView".
class LoadingScreenContext final : public MonoInstaller {
  public:
    static void DescribeFields(engine::scene::FieldList<LoadingScreenContext>& fields);

    void InstallBindings(engine::di::Container& container) override;

  private:
    engine::scene::Handle<LoadingScreenView> _loadingScreenView;
};

// The main scene's context: its HUD with the coin and lives widgets.
//
// Authored fields: "_mainScreenHudView".
class MainScreenContextInstaller final : public MonoInstaller {
  public:
    static void DescribeFields(engine::scene::FieldList<MainScreenContextInstaller>& fields);

    void InstallBindings(engine::di::Container& container) override;

  private:
    engine::scene::Handle<MainScreenHudView> _mainScreenHudView;
};

// The main scene's installer asset: the rate-us panel's template.
//
// Authored fields: "_rateUsPanelView".
class MainScreenTemplateInstaller final : public MonoInstaller {
  public:
    static void DescribeFields(engine::scene::FieldList<MainScreenTemplateInstaller>& fields);

    void InstallBindings(engine::di::Container& container) override;

  private:
    engine::scene::Handle<RateUsPanelView> _rateUsPanelView;
};

}  // namespace qf
