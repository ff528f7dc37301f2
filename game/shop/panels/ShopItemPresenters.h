/*
 * Declares the shop item presenters and the factories that build them. Callers use a factory
 * interface and pass the scope, the view and the model; the nested Factory classes, stamped out by
 * one macro at the end, implement those interfaces through CustomFactory. The item catalog that
 * three of the constructors take is not among those arguments, so the factory side has to provide
 * it. Constructing a presenter does the binding, so the returned object needs no further call.
 */
#pragma once

#include <memory>
#include <optional>
#include <tuple>

#include "engine/di/Factory.h"
#include "game/economy/items/IItemCatalog.h"
#include "game/foundation/container/CustomFactory.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/shop/packages/IIapPackageModel.h"

namespace qf {

// Forward declarations suffice, because the views appear here just as shared_ptr arguments; code
// that calls into a view needs the full type.
class ShopBundleIapPackageView;
class ShopCoinIapPackageView;

// The coins a package pays: the sum of its currency payouts; none when it pays no coins. Other
// items (lives, infinite-lives windows) are not coins and are left out.
std::optional<int> CoinPayout(const IapDefinitionData& definition, const IItemCatalog& itemCatalog);

// Item presenters do all their work at construction and keep only their subscriptions, which end
// with the given scope.
class ShopCoinIapPackagePresenter {
  public:
    // Declared here and defined by the macro below, once the presenter is complete and its factory
    // interface exists to derive from.
    class Factory;
    ShopCoinIapPackagePresenter(std::shared_ptr<IDisposer> disposer,
                                std::shared_ptr<ShopCoinIapPackageView> view,
                                std::shared_ptr<ICoinIapPackageModel> model,
                                std::shared_ptr<IItemCatalog> itemCatalog);
};

// Shows a bundle's coin total, name and banner, with the timer hidden.
class ShopBundleIapPackagePresenter {
  public:
    class Factory;
    ShopBundleIapPackagePresenter(std::shared_ptr<IDisposer> disposer,
                                  std::shared_ptr<ShopBundleIapPackageView> view,
                                  std::shared_ptr<IBundleIapPackageModel> model,
                                  std::shared_ptr<IItemCatalog> itemCatalog);
};

// Takes the general offer model and no catalog: banner and timer are switched off, no coin text is
// set, and the match bar group depends on the package type.
class ShopMatchBarExtensionIapPackagePresenter {
  public:
    class Factory;
    ShopMatchBarExtensionIapPackagePresenter(std::shared_ptr<IDisposer> disposer,
                                             std::shared_ptr<ShopBundleIapPackageView> view,
                                             std::shared_ptr<IOfferPackageModel> model);
};

// Binds like the bundle presenter but with the timer shown, its text following the model's
// SecondsLeft.
class ShopProgressionOfferPresenter {
  public:
    class Factory;
    ShopProgressionOfferPresenter(std::shared_ptr<IDisposer> disposer,
                                  std::shared_ptr<ShopBundleIapPackageView> view,
                                  std::shared_ptr<IProgressionOfferModel> model,
                                  std::shared_ptr<IItemCatalog> itemCatalog);
};

// The arguments are the first three constructor parameters in the same order, so a change to them
// has to be made in the constructor, the interface and the macro together.
class IShopCoinIapPackagePresenterFactory
    : public virtual engine::di::IFactory<ShopCoinIapPackagePresenter, std::shared_ptr<IDisposer>,
                                          std::shared_ptr<ShopCoinIapPackageView>,
                                          std::shared_ptr<ICoinIapPackageModel>> {};
class IShopBundleIapPackagePresenterFactory
    : public virtual engine::di::IFactory<ShopBundleIapPackagePresenter, std::shared_ptr<IDisposer>,
                                          std::shared_ptr<ShopBundleIapPackageView>,
                                          std::shared_ptr<IBundleIapPackageModel>> {};
class IShopMatchBarExtensionIapPackagePresenterFactory
    : public virtual engine::di::IFactory<
          ShopMatchBarExtensionIapPackagePresenter, std::shared_ptr<IDisposer>,
          std::shared_ptr<ShopBundleIapPackageView>, std::shared_ptr<IOfferPackageModel>> {};
class IShopProgressionOfferPresenterFactory
    : public virtual engine::di::IFactory<ShopProgressionOfferPresenter, std::shared_ptr<IDisposer>,
                                          std::shared_ptr<ShopBundleIapPackageView>,
                                          std::shared_ptr<IProgressionOfferModel>> {};

// The presenter's name is pasted into the interface's name, so the two must match exactly:
// ShopCoinIapPackagePresenter gives IShopCoinIapPackagePresenterFactory. The constructors are
// inherited from CustomFactory.
#define QF_SHOP_ITEM_PRESENTER_FACTORY(Presenter, View, Model)                                         \
    class Presenter::Factory : public CustomFactory<std::shared_ptr<IDisposer>, std::shared_ptr<View>, \
                                                    std::shared_ptr<Model>, Presenter, Presenter>,     \
                               public I##Presenter##Factory {                                          \
      public:                                                                                          \
        using Interfaces = std::tuple<I##Presenter##Factory>;                                          \
        using CustomFactory::CustomFactory;                                                            \
    };

// These uses must stay below the presenters and interfaces they name, and View and Model must be
// the types in the interface's argument list, or the class does not implement it.
QF_SHOP_ITEM_PRESENTER_FACTORY(ShopCoinIapPackagePresenter, ShopCoinIapPackageView, ICoinIapPackageModel)
QF_SHOP_ITEM_PRESENTER_FACTORY(ShopBundleIapPackagePresenter, ShopBundleIapPackageView,
                               IBundleIapPackageModel)
QF_SHOP_ITEM_PRESENTER_FACTORY(ShopMatchBarExtensionIapPackagePresenter, ShopBundleIapPackageView,
                               IOfferPackageModel)
QF_SHOP_ITEM_PRESENTER_FACTORY(ShopProgressionOfferPresenter, ShopBundleIapPackageView,
                               IProgressionOfferModel)

#undef QF_SHOP_ITEM_PRESENTER_FACTORY

}  // namespace qf
