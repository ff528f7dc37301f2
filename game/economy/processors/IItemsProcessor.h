#pragma once

#include <vector>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "game/economy/items/ItemDto.h"
#include "game/economy/processors/IProcessor.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf {

class IItemsProcessor {
  public:
    virtual ~IItemsProcessor() = default;

    // Each checks the whole list first and throws, having changed nothing, when one item cannot
    // be applied (unknown id, no processor for its type, amount not above 0, a discounted-energy
    // window as payment).
    virtual void ProcessPayout(const std::vector<ItemDto>& items) = 0;
    virtual void ProcessPayment(const std::vector<ItemDto>& items) = 0;
    virtual void Validate(const std::vector<ItemDto>& items, ProcessType processType) const = 0;
    // True while every item can be paid; an empty list is always affordable.
    virtual engine::rx::ReadOnlyReactiveProperty<bool> CanProcessPayment(const std::vector<ItemDto>& items,
                                                                         IDisposer& disposer) = 0;
};

}  // namespace qf
