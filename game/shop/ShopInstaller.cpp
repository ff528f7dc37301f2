/*
 * Registers the shop's models, presenters and factories with the dependency container, one bind
 * call per type. Two kinds of type are bound: factories, for objects that are made at run time
 * from arguments such as a package definition, and plain models or panels, of which a single
 * instance serves the context. ShopModel and ShopBuilder receive these factories through their
 * constructors as shared interfaces.
 */
#include "game/shop/ShopInstaller.h"

#include "game/foundation/container/BindingExtensions.h"
#include "game/shop/ShopModel.h"
#include "game/shop/energy/IgpModels.h"
#include "game/shop/packages/PackageModels.h"
#include "game/shop/panels/ShopItemPresenters.h"
#include "game/shop/panels/ShopPanelPresenters.h"
#include "game/shop/panels/ShopViews.h"
#include "game/shop/purchase/StorePurchaseService.h"
#include "game/ui/hud/HudPresenters.h"

namespace qf {

void ShopInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<IgpModel::Factory>(container);
    BindInterfacesAsSingleTo<IgpPresenter::Factory>(container);
    BindInterfacesAsSingleTo<IapOfferUnlockModel>(container);
    BindInterfacesAsSingleTo<HudCoinPresenter::Factory>(container);
    BindInterfacesAsSingleTo<CoinIapPackageModel::Factory>(container);
    BindInterfacesAsSingleTo<ShopCoinIapPackagePresenter::Factory>(container);
    BindInterfacesAsSingleTo<BundleIapPackageModel::Factory>(container);
    BindInterfacesAsSingleTo<ShopBundleIapPackagePresenter::Factory>(container);
    BindInterfacesAsSingleTo<ShopMatchBarExtensionIapPackagePresenter::Factory>(container);
    // ShopModel uses this factory for the catalogue's other offers, which have to be match-bar
    // extensions.
    BindInterfacesAsSingleTo<GenericOfferModel::Factory>(container);
    BindInterfacesAsSingleTo<ProgressionOfferModel::Factory>(container);
    BindInterfacesAsSingleTo<ShopProgressionOfferPresenter::Factory>(container);
    BindInterfacesAsSingleTo<ProgressionOfferPanelPresenter>(container);
    BindInterfacesAsSingleTo<BundleOfferPanelModel>(container);
    BindInterfacesAsSingleTo<BundleOfferPanelPresenter>(container);
    BindInterfacesAsSingleTo<ShopEnergyPanelPresenter>(container);
    // ShopBuilder takes the IShopModel bound on the next line together with the four package
    // presenter factories above, and its constructor throws when one of them is null.
    BindInterfacesAsSingleTo<ShopBuilder>(container);
    BindInterfacesAsSingleTo<ShopModel>(container);
    BindInterfacesAsSingleTo<ShopPanelPresenter>(container);
    BindInterfacesAsSingleTo<PurchaseCompletedPanelPresenter>(container);
    // The store's side of every package: price texts, starting a purchase, granting what the
    // store delivers. Last, so the purchase-completed panel already listens when a purchase left
    // pending by an earlier run is granted at start.
    BindInterfacesAsSingleTo<StorePurchaseService>(container);
}

}  // namespace qf
