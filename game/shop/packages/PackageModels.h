/*
 * Implements the package models sold through the store on top of one shared template, which
 * derives their state from purchase records, and gives each a factory. Construction has two
 * phases: the constructor stores and checks dependencies, then the factory calls SetupInternal,
 * which builds the derived properties and finishes with the kind's own Setup. The kinds differ in
 * the virtual conditions they override, such as Enabled or UnlockConditionReached, and the
 * template combines these into availability and visibility. Derived properties are registered with
 * the model's disposer, which the factories' products need for as long as they are in use.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <tuple>

#include "engine/di/Injection.h"
#include "engine/rx/CombineLatest.h"
#include "engine/rx/Operators.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "game/foundation/container/CustomFactory.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/reactive/ReactiveExtensions.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ICountdownTimer.h"
#include "game/foundation/time/ICountdownTimerFactory.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/shop/packages/IIapPackageModel.h"
#include "game/shop/persistence/IIapPersistence.h"
#include "game/shop/persistence/ProgressionOfferPersistence.h"
#include "game/shop/purchase/IStorePurchaseService.h"

namespace qf {

// Enough for the pointers held here; the source file includes the full type, which it needs to
// open a panel.
class IPanelManagementService;

// Offers are never locked in this game.
class IapOfferUnlockModel : public IIapOfferUnlockModel {
  public:
    using Interfaces = std::tuple<IIapOfferUnlockModel>;
    // Offer models still ask for this, so a real unlock rule could be put in here without touching
    // them.
    engine::rx::ReadOnlyReactiveProperty<bool> AreOffersUnlocked() const override {
        return AlwaysTrueProperty();
    }
};

// What every package model shares: bought, available, visible, badge and price, all derived from
// the purchase record and the kind's own conditions. The factory runs SetupInternal right after
// construction, so a model is complete when it is handed out.
template <class T, class TInterface>
class IapPackageModel : public TInterface {
  public:
    // T must be IapDefinitionData or derive from it, since the same object also serves as
    // BaseDefinition.
    const T& Definition() const override { return *_definition; }
    const IapDefinitionData& BaseDefinition() const override { return *_definition; }
    // This and the other getters that return a stored property have nothing to give until
    // SetupInternal has filled it.
    engine::rx::ReadOnlyReactiveProperty<std::string> PriceString() const override { return _priceString; }
    engine::rx::ReadOnlyReactiveProperty<bool> AlreadyBought() const override { return _alreadyBought; }
    // Default for kinds without an unlock rule; the offer kinds override it with the shared unlock
    // model.
    engine::rx::ReadOnlyReactiveProperty<bool> UnlockConditionReached() const override {
        return AlwaysTrueProperty();
    }
    engine::rx::ReadOnlyReactiveProperty<bool> AvailableForPurchase() const override { return _available; }
    engine::rx::ReadOnlyReactiveProperty<bool> Visible() const override { return _visible; }
    // Only consumables can be bought again. A kind may override this, as a progression offer does.
    bool IsRepurchasable() const override { return _definition->ProductType() == IapProductType::Consumable; }
    engine::rx::ReadOnlyReactiveProperty<bool> Enabled() const override { return AlwaysTrueProperty(); }
    engine::rx::ReadOnlyReactiveProperty<bool> RemoveAdsVisible() const override { return _removeAdsVisible; }
    // Starts the purchase without consulting AvailableForPurchase, so callers that care must look
    // at it first. The store is addressed by StoreId, whereas purchase records use Id.
    void InitiatePurchase() override { _storePurchaseService->InitiatePurchase(_definition->StoreId()); }
    void SetVisibleInShop(bool visible) override { _visibleInShopInternal->Set(visible); }

    // Cannot be folded into the constructor: virtual calls made there would reach this class's
    // defaults instead of a derived kind's overrides, and the derived members would not exist yet.
    void SetupInternal();

  protected:
    // Protected, as the template is only a base for concrete kinds. It throws
    // std::invalid_argument for a null definition, disposer or service.
    IapPackageModel(std::shared_ptr<const T> definition, std::shared_ptr<IDisposer> disposer,
                    std::shared_ptr<IIapPersistence> iapPersistence,
                    std::shared_ptr<IStorePurchaseService> storePurchaseService)
        : _definition(std::move(definition)),
          _disposer(std::move(disposer)),
          _iapPersistence(std::move(iapPersistence)),
          _storePurchaseService(std::move(storePurchaseService)) {
        if (!_definition) throw std::invalid_argument("definition");
        if (!_disposer || !_iapPersistence || !_storePurchaseService)
            throw std::invalid_argument("IapPackageModel: a dependency is missing");
    }

    // Hook for work a kind must do once its properties exist; by default there is none.
    virtual void Setup() {}

    IDisposer& Disposer() const { return *_disposer; }
    const std::shared_ptr<IDisposer>& DisposerPtr() const { return _disposer; }

  private:
    // Turns a stream into a stored property and ties it to the model's scope.
    template <class V>
    engine::rx::ReadOnlyReactiveProperty<V> Keep(const engine::rx::Observable<V>& source);

    std::shared_ptr<const T> _definition;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<IIapPersistence> _iapPersistence;
    std::shared_ptr<IStorePurchaseService> _storePurchaseService;
    // Starts false, so even an available package stays hidden until SetVisibleInShop(true) is
    // called.
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _visibleInShopInternal =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    engine::rx::ReadOnlyReactiveProperty<std::string> _priceString;
    engine::rx::ReadOnlyReactiveProperty<bool> _alreadyBought;
    engine::rx::ReadOnlyReactiveProperty<bool> _available;
    engine::rx::ReadOnlyReactiveProperty<bool> _visible;
    engine::rx::ReadOnlyReactiveProperty<bool> _removeAdsVisible;
};

template <class T, class TInterface>
template <class V>
engine::rx::ReadOnlyReactiveProperty<V> IapPackageModel<T, TInterface>::Keep(
    const engine::rx::Observable<V>& source) {
    auto property = engine::rx::ToReadOnlyReactiveProperty<V>(source);
    // Registered here so that no derived property can be created through Keep without also being
    // handed to the disposer.
    _disposer->Add(property);
    return property;
}

template <class T, class TInterface>
void IapPackageModel<T, TInterface>::SetupInternal() {
    // Built before _available, which takes it as an input. The count is reduced to a flag: 0 gives
    // false, 1 and 3 both give true.
    _alreadyBought = Keep<bool>(engine::rx::Select(_iapPersistence->GetPurchasedAmount(_definition->Id()),
                                                   [](int count) { return count > 0; }));
    // Taken from the service as it is, so it does not pass through Keep and is not added to the
    // model's disposer.
    _priceString = _storePurchaseService->PriceString(_definition->StoreId());
    // Read through the kind's own overrides, so a progression offer's timer takes part.
    const bool repurchasable = this->IsRepurchasable();
    // Recomputed when one of the three inputs changes, while repurchasable is read once and stays
    // fixed for the life of the model.
    _available = Keep<bool>(
        engine::rx::CombineLatest(this->Enabled(), _alreadyBought, this->UnlockConditionReached(),
                                  [repurchasable](bool enabled, bool alreadyBought, bool unlocked) {
                                      // With the offer unlocked and enabled, a consumable bought
                                      // once gives (false || true) and stays on sale; a
                                      // non-consumable gives (false || false) and is withdrawn. A
                                      // locked or disabled package is unavailable whatever its
                                      // purchase count.
                                      return unlocked && enabled && (!alreadyBought || repurchasable);
                                  }));
    // Needs _available from the step above. Hiding a package in the shop changes only this
    // property and leaves it available for purchase.
    _visible = Keep<bool>(engine::rx::CombineLatest(
        _available, _visibleInShopInternal, [](bool available, bool inShop) { return available && inShop; }));
    const bool removesAds = _definition->RemoveAds();
    // The badge shows only if this package removes ads and ads are still on. Once they are
    // disabled by whatever means, it disappears from packages not yet bought too.
    _removeAdsVisible = Keep<bool>(engine::rx::Select(
        _iapPersistence->NoAdsEnabled(), [removesAds](bool noAds) { return !noAds && removesAds; }));
    // Last on purpose: a progression offer may change _enabled or open its panel from Setup, and
    // whoever reacts to that must find the properties above already built.
    Setup();
}

// Adds no condition of its own, so with the base defaults its availability depends only on past
// purchases and the product type.
class CoinIapPackageModel : public IapPackageModel<CoinIapPackageDefinitionData, ICoinIapPackageModel> {
  public:
    class Factory;
    using Interfaces = std::tuple<ICoinIapPackageModel>;

    CoinIapPackageModel(std::shared_ptr<const CoinIapPackageDefinitionData> definition,
                        std::shared_ptr<IDisposer> disposer, std::shared_ptr<IIapPersistence> iapPersistence,
                        std::shared_ptr<IStorePurchaseService> storePurchaseService)
        : IapPackageModel(std::move(definition), std::move(disposer), std::move(iapPersistence),
                          std::move(storePurchaseService)) {}
};

class BundleIapPackageModel : public IapPackageModel<BundleOfferDefinitionData, IBundleIapPackageModel> {
  public:
    class Factory;
    using Interfaces = std::tuple<IBundleIapPackageModel>;

    // std::invalid_argument when the definition is not a bundle offer's.
    BundleIapPackageModel(std::shared_ptr<const IapDefinitionData> definition,
                          std::shared_ptr<IDisposer> disposer,
                          std::shared_ptr<IIapOfferUnlockModel> unlockModel,
                          std::shared_ptr<IIapPersistence> iapPersistence,
                          std::shared_ptr<IStorePurchaseService> storePurchaseService);

    // Called by SetupInternal through the virtual table, which is how the unlock state enters
    // _available.
    engine::rx::ReadOnlyReactiveProperty<bool> UnlockConditionReached() const override {
        return _unlockModel->AreOffersUnlocked();
    }
    int Priority() const override { return Definition().Priority(); }

  private:
    // Checked for null in the constructor, so the override above can use it directly.
    std::shared_ptr<IIapOfferUnlockModel> _unlockModel;
};

// An offer that needs nothing beyond the base definition; it shares the unlock rule of the
// bundles.
class GenericOfferModel : public IapPackageModel<IapDefinitionData, IGenericOfferModel> {
  public:
    class Factory;
    using Interfaces = std::tuple<IGenericOfferModel>;

    GenericOfferModel(std::shared_ptr<const IapDefinitionData> definition,
                      std::shared_ptr<IDisposer> disposer, std::shared_ptr<IIapOfferUnlockModel> unlockModel,
                      std::shared_ptr<IIapPersistence> iapPersistence,
                      std::shared_ptr<IStorePurchaseService> storePurchaseService);

    engine::rx::ReadOnlyReactiveProperty<bool> UnlockConditionReached() const override {
        return _unlockModel->AreOffersUnlocked();
    }
    // A fixed value, where bundles and progression offers read theirs from the definition.
    int Priority() const override { return 0; }

  private:
    std::shared_ptr<IIapOfferUnlockModel> _unlockModel;
};

// An offer on sale for one day of calendar time from its start; its state and start are saved.
class ProgressionOfferModel : public IapPackageModel<ProgressionOfferDefinitionData, IProgressionOfferModel>,
                              public ICheatProgressionOfferModel {
  public:
    class Factory;
    using Interfaces = std::tuple<IProgressionOfferModel, ICheatProgressionOfferModel>;
    using Inject =
        engine::di::Deps<std::shared_ptr<const ProgressionOfferDefinitionData>, IIapOfferUnlockModel,
                         IProgressionOfferPersistence, ITimeProvider, ICountdownTimerFactory,
                         IPanelManagementService, ILogger, IDisposer, IIapPersistence, IStorePurchaseService>;

    // The parameters follow the Inject list entry by entry, so a change to one must be made in the
    // other. The definition comes first and is the argument the factory's caller supplies.
    ProgressionOfferModel(std::shared_ptr<const ProgressionOfferDefinitionData> definition,
                          std::shared_ptr<IIapOfferUnlockModel> unlockModel,
                          std::shared_ptr<IProgressionOfferPersistence> persistence,
                          std::shared_ptr<ITimeProvider> timeProvider,
                          std::shared_ptr<ICountdownTimerFactory> countdownTimerFactory,
                          std::shared_ptr<IPanelManagementService> panelManagementService,
                          std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer,
                          std::shared_ptr<IIapPersistence> iapPersistence,
                          std::shared_ptr<IStorePurchaseService> storePurchaseService);

    // Follows the countdown: false until the offer starts, true while it runs, false again on
    // expiry. Through this override the timer decides availability.
    engine::rx::ReadOnlyReactiveProperty<bool> Enabled() const override { return _enabledView; }
    engine::rx::ReadOnlyReactiveProperty<bool> UnlockConditionReached() const override {
        return _unlockModel->AreOffersUnlocked();
    }
    // Overrides the product type rule, so even a consumable is offered once: after a purchase the
    // package is unavailable though time may remain.
    bool IsRepurchasable() const override { return false; }
    int Priority() const override { return Definition().Priority(); }
    // Both the end of the offer and the upper limit on the remaining time come from this value,
    // 86400 seconds.
    engine::time::TimeSpan Duration() const override { return engine::time::TimeSpan::FromDays(1); }
    // The timer is created in the constructor, so this can be called before the offer has started.
    engine::rx::ReadOnlyReactiveProperty<double> SecondsLeft() const override {
        return _timer->SecondsLeft();
    }

    // Goes straight to StartTimer, skipping the saved state and the unlock wait that Setup
    // observes. It saves a new start and opens the panel.
    void StartOffer() override { StartTimer(); }

  protected:
    void Setup() override;

  private:
    // Expects a start time to be saved already; StartTimer sees to that for a new offer.
    void ContinueTimer();
    void StartTimer();
    // Handler for the timer's expiry signal, subscribed in the constructor.
    void OnTimerExpired();

    std::shared_ptr<IIapOfferUnlockModel> _unlockModel;
    std::shared_ptr<IProgressionOfferPersistence> _persistence;
    std::shared_ptr<ITimeProvider> _timeProvider;
    std::shared_ptr<IPanelManagementService> _panelManagementService;
    std::shared_ptr<ILogger> _logger;
    // Must stay declared above _enabledView: members are initialised in declaration order, and the
    // view is made from this property.
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _enabled =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    // Read-only face of _enabled, so users of Enabled can watch the flag but not set it.
    engine::rx::ReadOnlyReactiveProperty<bool> _enabledView;
    std::shared_ptr<ICountdownTimer> _timer;
};

// Defined after the model because a nested class can only be declared inside it while the model is
// still incomplete.
class CoinIapPackageModel::Factory : public CustomFactory<std::shared_ptr<const CoinIapPackageDefinitionData>,
                                                          ICoinIapPackageModel, CoinIapPackageModel>,
                                     public ICoinIapPackageModelFactory {
  public:
    using Interfaces = std::tuple<ICoinIapPackageModelFactory>;
    using CustomFactory::CustomFactory;

  protected:
    // SetupInternal belongs to the model and not to its interface, so it has to be called here,
    // where the concrete type is known.
    void OnCreated(CoinIapPackageModel& created) override { created.SetupInternal(); }
};

// Takes the general definition, so handing it another kind of package compiles and fails only when
// the model's constructor runs.
class BundleIapPackageModel::Factory : public CustomFactory<std::shared_ptr<const IapDefinitionData>,
                                                            IBundleIapPackageModel, BundleIapPackageModel>,
                                       public IBundleIapPackageModelFactory {
  public:
    using Interfaces = std::tuple<IBundleIapPackageModelFactory>;
    using CustomFactory::CustomFactory;

  protected:
    void OnCreated(BundleIapPackageModel& created) override { created.SetupInternal(); }
};

class GenericOfferModel::Factory
    : public CustomFactory<std::shared_ptr<const IapDefinitionData>, IGenericOfferModel, GenericOfferModel>,
      public IGenericOfferModelFactory {
  public:
    using Interfaces = std::tuple<IGenericOfferModelFactory>;
    using CustomFactory::CustomFactory;

  protected:
    void OnCreated(GenericOfferModel& created) override { created.SetupInternal(); }
};

class ProgressionOfferModel::Factory
    : public CustomFactory<std::shared_ptr<const ProgressionOfferDefinitionData>, IProgressionOfferModel,
                           ProgressionOfferModel>,
      public IProgressionOfferModelFactory {
  public:
    using Interfaces = std::tuple<IProgressionOfferModelFactory>;
    using CustomFactory::CustomFactory;

  protected:
    // For this kind the call can also start or resume the countdown, so creating the model may
    // save a start time and open a panel.
    void OnCreated(ProgressionOfferModel& created) override { created.SetupInternal(); }
};

}  // namespace qf
