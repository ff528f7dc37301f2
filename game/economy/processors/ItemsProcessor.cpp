/*
 * Routes each item of a payout or payment list to the processor registered for its type. The
 * catalog turns an ItemDto's id into an Item, the Item's type selects the processor, and the
 * amount travels along from the ItemDto. Applying takes two passes over the list, first the check
 * and then the changes, so the second pass can rely on what the first one proved. The
 * affordability query shares the lookup but merges the processors' streams into a single bool.
 */
#include "game/economy/processors/ItemsProcessor.h"

#include <stdexcept>
#include <utility>

#include "engine/rx/CombineLatest.h"
#include "engine/rx/Operators.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "game/economy/transactions/TransactionException.h"

namespace qf {

namespace {

constexpr const char* kNoProcessor = "No processor for type(s)";

}  // namespace

ItemsProcessor::ItemsProcessor(std::vector<std::shared_ptr<IProcessor>> processors,
                               std::shared_ptr<IItemCatalog> itemCatalog,
                               const std::shared_ptr<ILogger>& logger)
    : _itemCatalog(std::move(itemCatalog)) {
    // Tests the member, since the parameter was moved from in the initializer list and is null by
    // now.
    if (!_itemCatalog) throw std::invalid_argument("itemCatalog");
    if (!logger) throw std::invalid_argument("logger");
    _logger = logger->SetTag("ItemsProcessor");
    _logger->SetIsEnabled(true);
    for (auto& processor : processors) {
        // Read before the pointer is moved into the map below; both the key and the error text
        // need it.
        const ItemType type = processor->GetItemType();
        if (!_processors.emplace(type, std::move(processor)).second)
            throw std::invalid_argument("An item with the same key has already been added: " +
                                        ToString(type));
    }
}

IProcessor* ItemsProcessor::Find(ItemType itemType) const {
    auto found = _processors.find(itemType);
    return found == _processors.end() ? nullptr : found->second.get();
}

// The callback runs in list order and may throw, which ends the walk before missing types are
// logged. Types are collected per item: two items of one unserved type put its name in the result
// twice, yet cause a single Error call.
template <class OnItem>
std::string ItemsProcessor::ForEachWithProcessor(const std::vector<ItemDto>& items, OnItem onItem) const {
    std::string missing;
    for (const ItemDto& dto : items) {
        const Item& item = _itemCatalog->GetItem(dto.Id()).GetItem();
        IProcessor* processor = Find(item.GetItemType());
        if (processor) {
            onItem(*processor, item, dto.Amount());
        } else {
            missing += ToString(item.GetItemType()) + "\n";
        }
    }
    if (!missing.empty()) _logger->Error(kNoProcessor, missing);
    return missing;
}

void ItemsProcessor::Validate(const std::vector<ItemDto>& items, ProcessType processType) const {
    const std::string missing =
        ForEachWithProcessor(items, [processType](IProcessor& processor, const Item& item, int amount) {
            processor.Validate(item, amount, processType);
        });
    if (!missing.empty()) {
        // Drops the newline that follows the last type; missing is not empty here, so size() - 1
        // cannot wrap around.
        throw TransactionException(std::string(kNoProcessor) + ": " + missing.substr(0, missing.size() - 1));
    }
}

void ItemsProcessor::ProcessPayout(const std::vector<ItemDto>& items) { Process(items, ProcessType::Payout); }

void ItemsProcessor::ProcessPayment(const std::vector<ItemDto>& items) {
    Process(items, ProcessType::Payment);
}

void ItemsProcessor::Process(const std::vector<ItemDto>& items, ProcessType processType) {
    Validate(items, processType);
    for (const ItemDto& dto : items) {
        const Item& item = _itemCatalog->GetItem(dto.Id()).GetItem();
        // Needs no null test, because Validate has already thrown if an item in this list had no
        // processor.
        IProcessor* processor = Find(item.GetItemType());
        if (processType == ProcessType::Payout) {
            processor->ProcessPayout(item, dto.Amount());
        } else {
            processor->ProcessPayment(item, dto.Amount());
        }
    }
}

engine::rx::ReadOnlyReactiveProperty<bool> ItemsProcessor::CanProcessPayment(
    const std::vector<ItemDto>& items, IDisposer& disposer) {
    std::vector<engine::rx::Observable<bool>> streams;
    streams.reserve(items.size());
    // An item nobody can process is left out of the test, with the error line.
    ForEachWithProcessor(items, [&streams](IProcessor& processor, const Item& item, int amount) {
        streams.push_back(processor.CanProcessPayment(item, amount));
    });

    // Nothing to pay is always affordable.
    if (streams.empty())
        return engine::rx::ToReadOnly(std::make_shared<engine::rx::ReactiveProperty<bool>>(true));
    // Works on the latest bool of each stream, so a change in one balance re-tests them all:
    // {true, false, true} gives false.
    auto allAffordable = engine::rx::Select(engine::rx::CombineLatest(std::move(streams)),
                                            [](const std::vector<bool>& values) {
                                                for (bool value : values)
                                                    if (!value) return false;
                                                return true;
                                            });
    // The property starts as false, and handing it to the disposer ties the subscription to the
    // caller's scope.
    auto property = engine::rx::ToReadOnlyReactiveProperty<bool>(allAffordable, false);
    disposer.Add(property);
    return property;
}

}  // namespace qf
