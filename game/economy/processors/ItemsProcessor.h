#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/economy/items/IItemCatalog.h"
#include "game/economy/processors/IItemsProcessor.h"
#include "game/foundation/logging/ILogger.h"

namespace qf {

class ItemsProcessor : public IItemsProcessor {
  public:
    using Interfaces = std::tuple<IItemsProcessor>;
    using ProcessType = qf::ProcessType;

    // std::invalid_argument when two processors serve one type.
    ItemsProcessor(std::vector<std::shared_ptr<IProcessor>> processors,
                   std::shared_ptr<IItemCatalog> itemCatalog, const std::shared_ptr<ILogger>& logger);

    void ProcessPayout(const std::vector<ItemDto>& items) override;
    void ProcessPayment(const std::vector<ItemDto>& items) override;
    void Validate(const std::vector<ItemDto>& items, ProcessType processType) const override;
    engine::rx::ReadOnlyReactiveProperty<bool> CanProcessPayment(const std::vector<ItemDto>& items,
                                                                 IDisposer& disposer) override;

  private:
    void Process(const std::vector<ItemDto>& items, ProcessType processType);
    IProcessor* Find(ItemType itemType) const;
    // Calls onItem(processor, item, amount) for each item that has a processor; the types of the
    // others are logged and returned, one per line.
    template <class OnItem>
    std::string ForEachWithProcessor(const std::vector<ItemDto>& items, OnItem onItem) const;

    std::map<ItemType, std::shared_ptr<IProcessor>> _processors;
    std::shared_ptr<IItemCatalog> _itemCatalog;
    std::shared_ptr<ILogger> _logger;
};

}  // namespace qf
