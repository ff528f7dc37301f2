/*
 * Turns a transaction source into its enumerator name, or into its number when no enumerator
 * matches.
 */
#include "game/economy/transactions/TransactionSource.h"

namespace qf {

std::string ToString(TransactionSource source) {
    // Has no default case, so compilers that check enum switches can warn when a new source lacks
    // a name.
    switch (source) {
        case TransactionSource::IapPurchase:
            return "IapPurchase";
        case TransactionSource::RewardedAd:
            return "RewardedAd";
        case TransactionSource::StarProgressChestReward:
            return "StarProgressChestReward";
        case TransactionSource::ShopIgpPurchase:
            return "ShopIgpPurchase";
        case TransactionSource::PowerUpForCoins:
            return "PowerUpForCoins";
        case TransactionSource::Revive:
            return "Revive";
        case TransactionSource::EnergyRefill:
            return "EnergyRefill";
        case TransactionSource::AreaDecorationComplete:
            return "AreaDecorationComplete";
        case TransactionSource::DailyChallengeReward:
            return "DailyChallengeReward";
        case TransactionSource::DailyRewardFreeCoin:
            return "DailyRewardFreeCoin";
    }
    // Reached by values cast from outside the enumerators: 42 gives "42" instead of an empty name
    // or an exception.
    return std::to_string(static_cast<int>(source));
}

}  // namespace qf
