#pragma once

#include <string>

namespace qf {

// Saved and sent as its number; analytics reads the member names, so they are spelled as they
// are sent. There is no member 1.
enum class ItemType : int {
    Currencies = 0,
    DiscountedEnergy = 2,
    Energy = 3,
};

// The length of a discounted-energy window in minutes.
enum class DiscountedEnergyType : int {
    _1min = 1,
    _30min = 30,
    _120min = 120,
};

// The member names; a number that is no member is written as the number.
std::string ToString(ItemType type);
std::string ToString(DiscountedEnergyType type);
bool IsItemType(int value);
bool IsDiscountedEnergyType(int value);

namespace DiscountedEnergyTypeExtensions {
constexpr long long ToSeconds(DiscountedEnergyType type) { return static_cast<long long>(type) * 60; }
}  // namespace DiscountedEnergyTypeExtensions

}  // namespace qf
