/*
 * Sets out the interfaces through which the shop sees packages bought in the store. A common base
 * exposes the state of a package as reactive properties, and the derived interfaces add a typed
 * definition, a sorting priority or a countdown. Separate factory interfaces create each kind from
 * its definition, so callers need not know the concrete models.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/di/Factory.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/time/TimeSpan.h"
#include "game/shop/catalogue/IapCatalogue.h"

namespace qf {

// State is read through properties that can be observed, and the two void calls are the only way
// to act on a package from here.
class IIapPackageModel {
  public:
    virtual ~IIapPackageModel() = default;
    virtual const IapDefinitionData& BaseDefinition() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<std::string> PriceString() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> AlreadyBought() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> UnlockConditionReached() const = 0;
    // Says whether the package can be bought, regardless of whether the shop is showing it;
    // Visible also depends on SetVisibleInShop.
    virtual engine::rx::ReadOnlyReactiveProperty<bool> AvailableForPurchase() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> Visible() const = 0;
    virtual bool IsRepurchasable() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> Enabled() const = 0;
    // Concerns the remove-ads badge, not the package itself.
    virtual engine::rx::ReadOnlyReactiveProperty<bool> RemoveAdsVisible() const = 0;
    virtual void InitiatePurchase() = 0;
    virtual void SetVisibleInShop(bool visible) = 0;
};

// A package of the offer kinds: bundles, progression offers and the match-bar extension.
class IOfferPackageModel : public IIapPackageModel {
  public:
    virtual int Priority() const = 0;
};

class ICoinIapPackageModel : public IIapPackageModel {
  public:
    virtual const CoinIapPackageDefinitionData& Definition() const = 0;
};

class IBundleIapPackageModel : public IOfferPackageModel {
  public:
    // Narrower than BaseDefinition, so callers reach the bundle's own fields without a cast.
    virtual const BundleOfferDefinitionData& Definition() const = 0;
};

class IGenericOfferModel : public IOfferPackageModel {
  public:
    virtual const IapDefinitionData& Definition() const = 0;
};

// Adds the time limit: Duration is the full length of the offer, while SecondsLeft follows the
// running countdown.
class IProgressionOfferModel : public IOfferPackageModel {
  public:
    virtual const ProgressionOfferDefinitionData& Definition() const = 0;
    virtual engine::time::TimeSpan Duration() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<double> SecondsLeft() const = 0;
};

// Kept apart from IProgressionOfferModel, so ordinary users of an offer are not handed the means
// to start it.
class ICheatProgressionOfferModel {
  public:
    virtual ~ICheatProgressionOfferModel() = default;
    virtual void StartOffer() = 0;
};

// One shared answer for offers as a whole, with no package argument.
class IIapOfferUnlockModel {
  public:
    virtual ~IIapOfferUnlockModel() = default;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> AreOffersUnlocked() const = 0;
};

class ICoinIapPackageModelFactory
    : public virtual engine::di::IFactory<ICoinIapPackageModel,
                                          std::shared_ptr<const CoinIapPackageDefinitionData>> {};
// The definition must be a bundle offer's.
class IBundleIapPackageModelFactory
    : public virtual engine::di::IFactory<IBundleIapPackageModel, std::shared_ptr<const IapDefinitionData>> {
};
// Accepts the base definition type and, unlike the bundle factory, asks for no particular subtype.
class IGenericOfferModelFactory
    : public virtual engine::di::IFactory<IGenericOfferModel, std::shared_ptr<const IapDefinitionData>> {};
class IProgressionOfferModelFactory
    : public virtual engine::di::IFactory<IProgressionOfferModel,
                                          std::shared_ptr<const ProgressionOfferDefinitionData>> {};

}  // namespace qf
