/*
 * Binds the root context's view templates and the attribution settings. Handles filled from the
 * authored fields go to the binding helpers, which differ by use: by interface, by class or as a
 * pool. Two templates are instead bound as the template objects themselves and must be present at
 * installation. The settings file is only read when its view is first requested, so its errors
 * appear then and not here.
 */
#include "game/startup/composition/RootTemplateInstaller.h"

#include "engine/di/ContainerError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/LocalSecrets.h"
#include "game/analytics/attribution/AdjustView.h"
#include "game/debug/savegames/DebugSavegameViews.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/services/audio/AudioPlayer.h"
#include "game/services/settings/SettingsPanelView.h"
#include "game/shop/ShopPanelView.h"
#include "game/shop/panels/ShopPanelViews.h"
#include "game/shop/panels/ShopViews.h"
#include "game/startup/composition/SavegameContextView.h"
#include "game/startup/scenes/LoadingScreenView.h"
#include "game/ui/blockers/RaycastBlockerView.h"
#include "game/ui/blockers/RaycastMaskBlockerView.h"
#include "game/ui/dialogs/DialogsView.h"
#include "game/ui/toasts/ToasterMessageView.h"

namespace qf {

namespace {

// Turns a handle into a reference, or throws with the authored field's name: an empty loading
// screen handle gives "RootTemplateInstaller has no template in _loadingScreenView". The name is
// passed separately from the handle, so a call has to keep the two matching.
template <class T>
T& Required(const engine::scene::Handle<T>& field, const char* name) {
    if (!field)
        throw engine::di::ContainerError(std::string("RootTemplateInstaller has no template in ") + name);
    return *field;
}

}  // namespace

// View handles are registered with Template, while _adjustSettings is a plain string and uses Add.
// A new template needs an entry here, a member in the class and a binding in InstallBindings.
void RootTemplateInstaller::DescribeFields(engine::scene::FieldList<RootTemplateInstaller>& fields) {
    fields.Template("_audioPlayer", &RootTemplateInstaller::_audioPlayer)
        .Add("_adjustSettings", &RootTemplateInstaller::_adjustSettings)
        .Template("_raycastBlockerView", &RootTemplateInstaller::_raycastBlockerView)
        .Template("_raycastMaskBlockerView", &RootTemplateInstaller::_raycastMaskBlockerView)
        .Template("_savegameContextView", &RootTemplateInstaller::_savegameContextView)
        .Template("_loadingScreenView", &RootTemplateInstaller::_loadingScreenView)
        .Template("_settingsPanelView", &RootTemplateInstaller::_settingsPanelView)
        .Template("_toasterMessageView", &RootTemplateInstaller::_toasterMessageView)
        .Template("_shopPanelView", &RootTemplateInstaller::_shopPanelView)
        .Template("_shopBundleIapPackageView", &RootTemplateInstaller::_shopBundleIapPackageView)
        .Template("_shopCoinIapPackageView", &RootTemplateInstaller::_shopCoinIapPackageView)
        .Template("_shopIgpPackageView", &RootTemplateInstaller::_shopIgpPackageView)
        .Template("_purchaseCompletedPanelView", &RootTemplateInstaller::_purchaseCompletedPanelView)
        .Template("_shopEnergyPanelView", &RootTemplateInstaller::_shopEnergyPanelView)
        .Template("_progressionOfferPanelView", &RootTemplateInstaller::_progressionOfferPanelView)
        .Template("_bundleOfferPanelView", &RootTemplateInstaller::_bundleOfferPanelView)
        .Template("_debugSavegamePanelView", &RootTemplateInstaller::_debugSavegamePanelView)
        .Template("_debugSavegameItemView", &RootTemplateInstaller::_debugSavegameItemView)
        .Template("_dialogsView", &RootTemplateInstaller::_dialogsView);
}

void RootTemplateInstaller::InstallBindings(engine::di::Container& container) {
    // Bound by the interfaces of AudioPlayer, so consumers ask for those and not for the class,
    // unlike the views below.
    BindInterfacesToTemplate<AudioPlayer>(container, _audioPlayer);
    // The path is joined now and captured by value, so the lambda does not hold on to this
    // installer or need Manager() later. With the usual path rules, a relative setting lands under
    // the content root, while an absolute one would replace the root. AsSingle keeps the loaded
    // view, so later requests share it.
    container.Bind<AdjustView>()
        .FromMethod([file = Manager().ContentRoot() / _adjustSettings](engine::di::Container&) {
            return AdjustView::Load(file, engine::services::LocalSecrets::Instance());
        })
        .AsSingle();
    BindTemplate<RaycastBlockerView>(container, _raycastBlockerView);
    BindTemplate<RaycastMaskBlockerView>(container, _raycastMaskBlockerView);
    // Whoever resolves this gets the template itself, not a copy, and changes made to it would
    // carry over into later copies. FromInstance needs a real object, so the handle is checked
    // here through Required.
    container.Bind<SavegameContextView>().FromInstance(
        detail::Unowned(Required(_savegameContextView, "_savegameContextView")));
    container.Bind<LoadingScreenView>().FromInstance(
        detail::Unowned(Required(_loadingScreenView, "_loadingScreenView")));
    BindTemplate<SettingsPanelView>(container, _settingsPanelView);
    BindTemplate<ToasterMessageView>(container, _toasterMessageView);
    BindTemplate<ShopPanelView>(container, _shopPanelView);
    // List items are bound as view pools, while the panels that surround them are bound as
    // templates. The debug savegame items and the dialogs at the end follow the same pattern.
    BindViewPool<ShopBundleIapPackageView>(container, _shopBundleIapPackageView, 0);
    BindViewPool<ShopCoinIapPackageView>(container, _shopCoinIapPackageView, 0);
    BindViewPool<ShopIgpPackageView>(container, _shopIgpPackageView, 0);
    BindTemplate<PurchaseCompletedPanelView>(container, _purchaseCompletedPanelView);
    BindTemplate<ShopEnergyPanelView>(container, _shopEnergyPanelView);
    BindTemplate<ProgressionOfferPanelView>(container, _progressionOfferPanelView);
    BindTemplate<BundleOfferPanelView>(container, _bundleOfferPanelView);
    BindTemplate<DebugSavegamePanelView>(container, _debugSavegamePanelView);
    BindViewPool<DebugSavegameItemView>(container, _debugSavegameItemView, 0);
    BindViewPool<DialogsView>(container, _dialogsView, 0);
}

}  // namespace qf
