#pragma once

namespace qf {

// Saved and sent as its number: the number is the key of the saved currencies map.
enum class CurrencyType : int {
    Coins = 0,
};

}  // namespace qf
