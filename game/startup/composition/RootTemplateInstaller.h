#pragma once

#include <string>

#include "engine/di/Container.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/startup/context/MonoInstaller.h"

namespace qf {

class AudioPlayer;
class DebugSavegameItemView;
class DebugSavegamePanelView;
class DialogsView;
class LoadingScreenView;
class RaycastBlockerView;
class RaycastMaskBlockerView;
class SavegameContextView;
class SettingsPanelView;
class ToasterMessageView;
class ShopPanelView;
class ShopBundleIapPackageView;
class ShopCoinIapPackageView;
class ShopIgpPackageView;
class PurchaseCompletedPanelView;
class ShopEnergyPanelView;
class ProgressionOfferPanelView;
class BundleOfferPanelView;

// The templates of the root context: views made on first use, and the two templates that scene
// switching copies itself (the savegame context and the loading overlay), bound as the templates.
//
// Authored fields: "_audioPlayer", "_raycastBlockerView", "_raycastMaskBlockerView",
// "_savegameContextView", "_loadingScreenView", "_settingsPanelView", "_toasterMessageView", the
// shop's panels and list items ("_shopPanelView", "_shopBundleIapPackageView",
// "_shopCoinIapPackageView", "_shopIgpPackageView", "_purchaseCompletedPanelView",
// "_shopEnergyPanelView", "_progressionOfferPanelView", "_bundleOfferPanelView"),
// "_debugSavegamePanelView", "_debugSavegameItemView", "_dialogsView" (templates) and
// "_adjustSettings" (the attribution settings file under the content folder).
class RootTemplateInstaller final : public MonoInstaller {
  public:
    static void DescribeFields(engine::scene::FieldList<RootTemplateInstaller>& fields);

    void InstallBindings(engine::di::Container& container) override;

  private:
    engine::scene::Handle<AudioPlayer> _audioPlayer;
    std::string _adjustSettings;
    engine::scene::Handle<RaycastBlockerView> _raycastBlockerView;
    engine::scene::Handle<RaycastMaskBlockerView> _raycastMaskBlockerView;
    engine::scene::Handle<SavegameContextView> _savegameContextView;
    engine::scene::Handle<LoadingScreenView> _loadingScreenView;
    engine::scene::Handle<SettingsPanelView> _settingsPanelView;
    engine::scene::Handle<ToasterMessageView> _toasterMessageView;
    engine::scene::Handle<ShopPanelView> _shopPanelView;
    engine::scene::Handle<ShopBundleIapPackageView> _shopBundleIapPackageView;
    engine::scene::Handle<ShopCoinIapPackageView> _shopCoinIapPackageView;
    engine::scene::Handle<ShopIgpPackageView> _shopIgpPackageView;
    engine::scene::Handle<PurchaseCompletedPanelView> _purchaseCompletedPanelView;
    engine::scene::Handle<ShopEnergyPanelView> _shopEnergyPanelView;
    engine::scene::Handle<ProgressionOfferPanelView> _progressionOfferPanelView;
    engine::scene::Handle<BundleOfferPanelView> _bundleOfferPanelView;
    engine::scene::Handle<DebugSavegamePanelView> _debugSavegamePanelView;
    engine::scene::Handle<DebugSavegameItemView> _debugSavegameItemView;
    engine::scene::Handle<DialogsView> _dialogsView;
};

}  // namespace qf
