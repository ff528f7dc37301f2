#pragma once

#include <string>

namespace qf {

// Where a transaction came from; analytics sends the member name.
enum class TransactionSource : int {
    IapPurchase = 0,
    RewardedAd = 1,
    StarProgressChestReward = 2,
    ShopIgpPurchase = 3,
    PowerUpForCoins = 4,
    Revive = 5,
    EnergyRefill = 6,
    AreaDecorationComplete = 7,
    DailyChallengeReward = 8,
    DailyRewardFreeCoin = 9,
};

std::string ToString(TransactionSource source);

}  // namespace qf
