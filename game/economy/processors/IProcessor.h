#pragma once

#include "engine/rx/Observable.h"
#include "game/economy/items/Item.h"

namespace qf {

enum class ProcessType : int {
    Payment = 0,
    Payout = 1,
};

// Grants and charges the items of one type.
class IProcessor {
  public:
    virtual ~IProcessor() = default;

    virtual ItemType GetItemType() const = 0;
    // Throws what applying the item would throw, and changes nothing.
    virtual void Validate(const Item& item, int amount, ProcessType processType) const = 0;
    virtual void ProcessPayout(const Item& item, int amount) = 0;
    virtual void ProcessPayment(const Item& item, int amount) = 0;
    virtual engine::rx::Observable<bool> CanProcessPayment(const Item& item, int paymentAmount) = 0;
};

}  // namespace qf
