#pragma once

#include <string>

#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace qf {

// What the shop's packages need of the platform store: a price text per store id and a way to
// start buying one.
class IStorePurchaseService {
  public:
    virtual ~IStorePurchaseService() = default;
    // Empty until the store knows the price.
    virtual engine::rx::ReadOnlyReactiveProperty<std::string> PriceString(const std::string& storeId) = 0;
    virtual void InitiatePurchase(const std::string& storeId) = 0;
};

}  // namespace qf
