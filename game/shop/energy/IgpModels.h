/*
 * Declares the model and the presenter for packages paid for with in-game currency, along with the
 * factories that build them. A caller creates the model from a scope and a definition, then passes
 * it to the presenter factory with a parent transform. Both factories call Initialize from
 * OnCreated, which fills in the can-buy property or the view. An object built straight from its
 * constructor lacks these until Initialize has run.
 */
#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "engine/di/Factory.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/economy/CurrencyType.h"
#include "game/economy/currencies/ICurrenciesPersistence.h"
#include "game/economy/igp/IgpCatalogue.h"
#include "game/economy/items/IItemCatalog.h"
#include "game/economy/transactions/ITransactionProcessor.h"
#include "game/foundation/container/CustomFactory.h"
#include "game/foundation/container/IViewPool.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf {

class ShopIgpPackageView;

// What the presenter needs to know of a package. Buy returns nothing, so a refusal reaches the
// caller as an exception.
class IIgpModel {
  public:
    virtual ~IIgpModel() = default;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> CanBuy() const = 0;
    // The balance that Cost is compared with.
    virtual CurrencyType CostCurrencyType() const = 0;
    virtual int Cost() const = 0;
    virtual const IIgpDefinitionData& Data() const = 0;
    virtual void Buy() = 0;
};

// A package sold for coins through one transaction.
class IgpModel : public IIgpModel {
  public:
    class Factory;

    // Throws std::invalid_argument if a pointer is null. The disposer should be the scope the
    // package lives in, because Initialize registers the can-buy property there.
    IgpModel(std::shared_ptr<IDisposer> disposer, std::shared_ptr<const IIgpDefinitionData> definition,
             std::shared_ptr<ICurrenciesPersistence> currenciesPersistence,
             std::shared_ptr<ITransactionProcessor> transactionProcessor,
             std::shared_ptr<IItemCatalog> itemCatalog);

    // Creates _canBuy, so it must run before CanBuy or Buy is used.
    void Initialize();

    engine::rx::ReadOnlyReactiveProperty<bool> CanBuy() const override { return _canBuy; }
    CurrencyType CostCurrencyType() const override { return _costCurrencyType; }
    // The affordability test and the button text both take the price from here, so the amount
    // shown is the amount checked.
    int Cost() const override { return _definition->Payment().Amount(); }
    const IIgpDefinitionData& Data() const override { return *_definition; }
    // std::logic_error "Trying to buy without cash" while CanBuy is false.
    void Buy() override;

  private:
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<const IIgpDefinitionData> _definition;
    std::shared_ptr<ICurrenciesPersistence> _currenciesPersistence;
    std::shared_ptr<ITransactionProcessor> _transactionProcessor;
    // The constructor overwrites this with the currency of the payment item.
    CurrencyType _costCurrencyType = CurrencyType::Coins;
    engine::rx::ReadOnlyReactiveProperty<bool> _canBuy;
};

// IFactory is a virtual base, so a class that also reaches it through another virtual path holds
// one shared copy.
class IIgpModelFactory : public virtual engine::di::IFactory<IIgpModel, std::shared_ptr<IDisposer>,
                                                             std::shared_ptr<const IIgpDefinitionData>> {};

class IgpModel::Factory
    : public CustomFactory<std::shared_ptr<IDisposer>, std::shared_ptr<const IIgpDefinitionData>, IIgpModel,
                           IgpModel>,
      public IIgpModelFactory {
  public:
    using Interfaces = std::tuple<IIgpModelFactory>;
    using CustomFactory::CustomFactory;

  protected:
    // Receives the concrete type because Initialize is not part of IIgpModel.
    void OnCreated(IgpModel& created) override { created.Initialize(); }
};

using TransformParent = engine::scene::Handle<engine::scene::Transform>;

// One coin-priced package in a list.
class IgpPresenter {
  public:
    class Factory;

    // std::out_of_range for a package without payout.
    IgpPresenter(std::shared_ptr<IViewPool<ShopIgpPackageView>> viewPool, std::shared_ptr<IIgpModel> model,
                 std::shared_ptr<IDisposer> disposer, TransformParent parent,
                 std::shared_ptr<IItemCatalog> itemCatalog);

    // Run it once per presenter: a second call would spawn another view and subscribe to the click
    // again, so one press would call Buy twice.
    void Initialize();
    // Reads the handle that Initialize fills, so ask for the view only after that.
    ShopIgpPackageView* View() const { return _view.Get(); }

  private:
    std::shared_ptr<IViewPool<ShopIgpPackageView>> _viewPool;
    std::shared_ptr<IIgpModel> _model;
    std::shared_ptr<IDisposer> _disposer;
    TransformParent _parent;
    // Icon name of the first payout item; later items do not affect the picture. Initialize
    // resolves it to a sprite.
    std::string _rewardIcon;
    engine::scene::Handle<ShopIgpPackageView> _view;
};

class IIgpPresenterFactory
    : public virtual engine::di::IFactory<IgpPresenter, std::shared_ptr<IDisposer>,
                                          std::shared_ptr<IIgpModel>, TransformParent> {};

class IgpPresenter::Factory : public CustomFactory<std::shared_ptr<IDisposer>, std::shared_ptr<IIgpModel>,
                                                   TransformParent, IgpPresenter, IgpPresenter>,
                              public IIgpPresenterFactory {
  public:
    using Interfaces = std::tuple<IIgpPresenterFactory>;
    using CustomFactory::CustomFactory;

  protected:
    void OnCreated(IgpPresenter& created) override { created.Initialize(); }
};

}  // namespace qf
