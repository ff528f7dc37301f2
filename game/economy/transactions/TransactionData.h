#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "game/ads/AdPlacement.h"
#include "game/economy/items/ItemDto.h"
#include "game/economy/transactions/TransactionSource.h"

namespace qf {

// The store product of a completed store purchase; the economy passes it through untouched.
class IapProduct;

// One transaction: what is paid, what is granted and where it came from. Copies share the
// lists, so the configuration lists a factory is given must not change while it exists.
class TransactionData {
  public:
    TransactionData(TransactionSource source, ItemList payment, ItemList payout,
                    std::shared_ptr<const IapProduct> iapProduct = nullptr,
                    std::optional<AdPlacement> adPlacement = std::nullopt);
    TransactionData(TransactionSource source, const ItemDto& payment, ItemList payout);

    TransactionSource Source() const { return _source; }
    const ItemList& Payment() const { return _payment; }
    const ItemList& Payout() const { return _payout; }
    const std::shared_ptr<const IapProduct>& Product() const { return _iapProduct; }
    const std::optional<AdPlacement>& Placement() const { return _adPlacement; }

    // The one empty list every factory puts on the side it leaves out.
    static const ItemList& EmptyList();

    static TransactionData Iap(std::shared_ptr<const IapProduct> product, ItemList payout);
    static TransactionData RewardedAd(AdPlacement placement, ItemList payout);
    static TransactionData ChallengesChestReward(ItemList payout, TransactionSource source);
    static TransactionData Igp(ItemList payment, ItemList payout);
    static TransactionData Igp(const ItemDto& payment, ItemList payout);
    static TransactionData PowerUpForCoins(ItemList payment, ItemList payout);
    static TransactionData Revive(ItemList payment);
    static TransactionData EnergyRefill(ItemList payment, ItemList payout);
    static TransactionData AreaDecorationCompleteReward(ItemList payout);
    static TransactionData DailyRewardFreeCoin(ItemList payout);

  private:
    TransactionSource _source;
    ItemList _payment;
    ItemList _payout;
    std::shared_ptr<const IapProduct> _iapProduct;
    std::optional<AdPlacement> _adPlacement;
};

}  // namespace qf
