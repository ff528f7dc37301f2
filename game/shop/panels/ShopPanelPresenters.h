#pragma once

#include <deque>
#include <memory>
#include <tuple>

#include "engine/rx/SerialDisposable.h"
#include "engine/rx/Subject.h"
#include "game/economy/energy/EnergyFacade.h"
#include "game/economy/transactions/ITransactionProcessor.h"
#include "game/foundation/scopes/ITransientDisposer.h"
#include "game/shop/ShopModel.h"
#include "game/shop/ShopPanelView.h"
#include "game/shop/panels/ShopPanelViews.h"
#include "game/ui/buttons/IRewardedAdButtonPresenterFactory.h"
#include "game/ui/hud/HudPresenters.h"
#include "game/ui/panels/PanelPresenter.h"

namespace qf {

// The shop: it opens minimised, and the more-offers button at the end of the list expands it.
class ShopPanelPresenter : public PanelPresenter<ShopPanelView> {
  public:
    ShopPanelPresenter(const std::shared_ptr<engine::di::Container>& container,
                       std::shared_ptr<IDisposer> disposer, std::shared_ptr<IShopModel> shopModel,
                       std::shared_ptr<IHudCoinPresenterFactory> hudCoinPresenterFactory,
                       std::shared_ptr<IShopBuilder> shopBuilder);

    void Open() override;
    engine::task::Task<> CloseAsync() override;

  protected:
    void InitializeView() override;

  private:
    std::shared_ptr<IShopModel> _shopModel;
    std::shared_ptr<IHudCoinPresenterFactory> _hudCoinPresenterFactory;
    std::shared_ptr<IShopBuilder> _shopBuilder;
    std::shared_ptr<HudCoinPresenter> _hudCoinPresenter;
};

// The pop-up of the first progression offer that can be bought.
class ProgressionOfferPanelPresenter : public PanelPresenter<ProgressionOfferPanelView> {
  public:
    ProgressionOfferPanelPresenter(const std::shared_ptr<engine::di::Container>& container,
                                   std::shared_ptr<IShopProgressionOfferPresenterFactory> presenterFactory,
                                   std::shared_ptr<IShopModel> shopModel,
                                   std::shared_ptr<ITransientDisposer> transientDisposer,
                                   std::shared_ptr<IDisposer> disposer);

    void Open() override;
    engine::task::Task<> CloseAsync() override;

  protected:
    void InitializeView() override;

  private:
    std::shared_ptr<IShopProgressionOfferPresenterFactory> _presenterFactory;
    std::shared_ptr<IShopModel> _shopModel;
    std::shared_ptr<ITransientDisposer> _transientDisposer;
};

class IBundleOfferPanelModel {
  public:
    virtual ~IBundleOfferPanelModel() = default;
    virtual engine::rx::Observable<int> OnShowOffer() const = 0;
    virtual void ShowOffer(int offerId) = 0;
};

// Asks for one bundle offer to pop up by its package id.
class BundleOfferPanelModel : public IBundleOfferPanelModel {
  public:
    using Interfaces = std::tuple<IBundleOfferPanelModel>;
    engine::rx::Observable<int> OnShowOffer() const override { return _onShowOffer; }
    void ShowOffer(int offerId) override { _onShowOffer->OnNext(offerId); }

  private:
    std::shared_ptr<engine::rx::Subject<int>> _onShowOffer = std::make_shared<engine::rx::Subject<int>>();
};

class BundleOfferPanelPresenter : public PanelPresenter<BundleOfferPanelView> {
  public:
    BundleOfferPanelPresenter(const std::shared_ptr<engine::di::Container>& container,
                              std::shared_ptr<IShopBundleIapPackagePresenterFactory> presenterFactory,
                              std::shared_ptr<IShopModel> shopModel,
                              std::shared_ptr<IBundleOfferPanelModel> panelModel,
                              std::shared_ptr<ITransientDisposer> transientDisposer,
                              std::shared_ptr<IDisposer> disposer);

    void Initialize() override;
    engine::task::Task<> CloseAsync() override;
    void OpenForOffer(int offerId);

  protected:
    void InitializeView() override;

  private:
    std::shared_ptr<IShopBundleIapPackagePresenterFactory> _presenterFactory;
    std::shared_ptr<IShopModel> _shopModel;
    std::shared_ptr<IBundleOfferPanelModel> _panelModel;
    std::shared_ptr<ITransientDisposer> _transientDisposer;
};

// One showing per completed store purchase: purchases that arrive while it shows wait in the
// queue, and each close lets the next one show.
class PurchaseCompletedPanelPresenter : public PanelPresenter<PurchaseCompletedPanelView> {
  public:
    PurchaseCompletedPanelPresenter(const std::shared_ptr<engine::di::Container>& container,
                                    std::shared_ptr<IDisposer> disposer,
                                    std::shared_ptr<ITransactionProcessor> transactionProcessor);

    void Initialize() override;
    void EnqueueAndShowPanel(ItemList items);
    void ShowPurchaseConfirmation();
    engine::task::Task<> DisplayRewards();

    std::size_t QueuedPurchases() const { return _queue.size(); }

  protected:
    void InitializeView() override {}

  private:
    std::shared_ptr<ITransactionProcessor> _transactionProcessor;
    std::deque<ItemList> _queue;
    // From the request to show until the close is done: purchases that arrive meanwhile only
    // queue, and one showing has one click subscription, so it takes one purchase off the queue.
    bool _showing = false;
    std::shared_ptr<engine::rx::SerialDisposable> _click = std::make_shared<engine::rx::SerialDisposable>();
};

// Lives for coins or for an ad; short of coins, it sends the player to the shop and comes back.
class ShopEnergyPanelPresenter : public PanelPresenter<ShopEnergyPanelView> {
  public:
    static constexpr AdPlacement kAdPlacement = AdPlacement::AdLivesRefill;

    ShopEnergyPanelPresenter(
        const std::shared_ptr<engine::di::Container>& container, std::shared_ptr<IDisposer> disposer,
        std::shared_ptr<IRewardedAdButtonPresenterFactory> rewardedAdButtonPresenterFactory,
        std::shared_ptr<EnergyFacade> energyFacade);

  protected:
    void InitializeView() override;

  private:
    void OnAdWatched();
    void OnBuyClicked();

    std::shared_ptr<IRewardedAdButtonPresenterFactory> _rewardedAdButtonPresenterFactory;
    std::shared_ptr<EnergyFacade> _energyFacade;
};

}  // namespace qf
