/*
 * Starts the shop's first progression offer through its cheat interface and then opens the offer
 * panel, with one check guarding both steps.
 */
#include "game/debug/cheats/MainScreenCheatContainer.h"

#include <utility>

#include "game/shop/packages/IIapPackageModel.h"
#include "game/shop/panels/ShopPanelViews.h"

namespace qf {

MainScreenCheatContainer::MainScreenCheatContainer(
    std::shared_ptr<IPanelManagementService> panelManagementService, std::shared_ptr<IShopModel> shopModel,
    std::shared_ptr<ILogger> logger)
    : _panelManagementService(std::move(panelManagementService)),
      _shopModel(std::move(shopModel)),
      _logger(logger->SetTag("MainScreenCheatContainer")) {}

void MainScreenCheatContainer::StartAndShowFirstProgressOffer() {
    const auto& offers = _shopModel->ProgressionOfferPackages();
    // An empty list and a first offer without the cheat interface both end as null, so the check
    // below covers the two cases. Later offers are not tried.
    auto offer =
        offers.empty() ? nullptr : std::dynamic_pointer_cast<ICheatProgressionOfferModel>(offers.front());
    if (!offer) {
        _logger->Error("StartAndShowFirstProgressOffer: the shop has no progression offer to start");
        return;
    }
    // The offer is started before the panel opens, so the panel comes up after the start call has
    // been made.
    offer->StartOffer();
    _panelManagementService->Open<ProgressionOfferPanelView>();
}

void MainScreenCheatContainer::DescribeMembers(CheatMembers& members) {
    members.UncategorisedMethod("StartAndShowFirstProgressOffer",
                                [this] { StartAndShowFirstProgressOffer(); });
}

}  // namespace qf
