/*
 * Builds the immutable record of a transaction, with one factory per kind of purchase or reward.
 * Each factory fixes which sides are filled and, apart from the chest reward, which source is
 * recorded. They all end in the main constructor, which replaces null lists, so readers can
 * dereference both sides without a test.
 */
#include "game/economy/transactions/TransactionData.h"

namespace qf {

namespace {

// Maps a null list to the shared empty one. TransactionProcessor dereferences Payment() and
// Payout() directly and depends on this.
ItemList OrEmpty(ItemList list) { return list ? std::move(list) : TransactionData::EmptyList(); }

}  // namespace

TransactionData::TransactionData(TransactionSource source, ItemList payment, ItemList payout,
                                 std::shared_ptr<const IapProduct> iapProduct,
                                 std::optional<AdPlacement> adPlacement)
    : _source(source),
      _payment(OrEmpty(std::move(payment))),
      _payout(OrEmpty(std::move(payout))),
      _iapProduct(std::move(iapProduct)),
      _adPlacement(adPlacement) {}

// Wraps the single price in a one-item list and delegates, so the null handling of the payout
// applies here too.
TransactionData::TransactionData(TransactionSource source, const ItemDto& payment, ItemList payout)
    : TransactionData(source, MakeItemList({payment}), std::move(payout)) {}

// The local static is built on first use, which keeps it usable from initializers in other source
// files, and its construction is thread-safe.
const ItemList& TransactionData::EmptyList() {
    static const ItemList empty = MakeItemList({});
    return empty;
}

TransactionData TransactionData::Iap(std::shared_ptr<const IapProduct> product, ItemList payout) {
    return {TransactionSource::IapPurchase, EmptyList(), std::move(payout), std::move(product)};
}

TransactionData TransactionData::RewardedAd(AdPlacement placement, ItemList payout) {
    // The nullptr fills the product slot so that the placement lands in the fifth parameter.
    return {TransactionSource::RewardedAd, EmptyList(), std::move(payout), nullptr, placement};
}

// The source comes from the caller, since more than one kind of reward can use this shape.
TransactionData TransactionData::ChallengesChestReward(ItemList payout, TransactionSource source) {
    return {source, EmptyList(), std::move(payout)};
}

TransactionData TransactionData::Igp(ItemList payment, ItemList payout) {
    return {TransactionSource::ShopIgpPurchase, std::move(payment), std::move(payout)};
}

TransactionData TransactionData::Igp(const ItemDto& payment, ItemList payout) {
    return {TransactionSource::ShopIgpPurchase, payment, std::move(payout)};
}

TransactionData TransactionData::PowerUpForCoins(ItemList payment, ItemList payout) {
    return {TransactionSource::PowerUpForCoins, std::move(payment), std::move(payout)};
}

// Only charges: the payout side stays empty, so processing it grants no items.
TransactionData TransactionData::Revive(ItemList payment) {
    return {TransactionSource::Revive, std::move(payment), EmptyList()};
}

TransactionData TransactionData::EnergyRefill(ItemList payment, ItemList payout) {
    return {TransactionSource::EnergyRefill, std::move(payment), std::move(payout)};
}

TransactionData TransactionData::AreaDecorationCompleteReward(ItemList payout) {
    return {TransactionSource::AreaDecorationComplete, EmptyList(), std::move(payout)};
}

TransactionData TransactionData::DailyRewardFreeCoin(ItemList payout) {
    return {TransactionSource::DailyRewardFreeCoin, EmptyList(), std::move(payout)};
}

}  // namespace qf
