/*
 * Registers the shop's components with the scene registry, pairing each type with a string name.
 */
#include "game/shop/ShopComponents.h"

#include "game/shop/ShopPanelView.h"
#include "game/shop/panels/ShopListLayout.h"
#include "game/shop/panels/ShopPanelViews.h"
#include "game/shop/panels/ShopViews.h"

namespace qf {

// The names are plain strings, so renaming a class does not change them; scene data that refers to
// a component by name depends on the string staying the same. A new shop component needs its own
// line here to be registered with the others.
void RegisterShopComponents(engine::scene::ComponentRegistry& registry) {
    registry.Register<ShopPanelView>("ShopPanelView");
    registry.Register<ShopMoreOffersButtonView>("ShopMoreOffersButtonView");
    registry.Register<ShopCoinIapPackageView>("ShopCoinIapPackageView");
    registry.Register<ShopBundleIapPackageView>("ShopBundleIapPackageView");
    registry.Register<ShopIgpPackageView>("ShopIgpPackageView");
    registry.Register<ShopEnergyIgpPackageView>("ShopEnergyIgpPackageView");
    registry.Register<ShopDailyRewardsView>("ShopDailyRewardsView");
    registry.Register<ProgressionOfferPanelView>("ProgressionOfferPanelView");
    registry.Register<BundleOfferPanelView>("BundleOfferPanelView");
    registry.Register<PurchaseCompletedPanelView>("PurchaseCompletedPanelView");
    registry.Register<ShopEnergyPanelView>("ShopEnergyPanelView");
    registry.Register<ShopListLayout>("ShopListLayout");
}

}  // namespace qf
