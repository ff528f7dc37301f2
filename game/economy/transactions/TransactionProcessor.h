/*
 * Declares the transaction processor, which keeps the publishing end of its completion stream
 * private and hands out only a guarded, subscribe-only view of it.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/rx/Subject.h"
#include "game/economy/processors/IItemsProcessor.h"
#include "game/economy/transactions/ITransactionProcessor.h"
#include "game/foundation/logging/ILogger.h"

namespace qf {

class TransactionProcessor : public ITransactionProcessor {
  public:
    using Interfaces = std::tuple<ITransactionProcessor>;

    TransactionProcessor(std::shared_ptr<IItemsProcessor> itemsProcessor,
                         const std::shared_ptr<ILogger>& logger);

    engine::rx::Observable<TransactionData> OnTransactionCompleted() const override { return _listeners; }
    void Process(const TransactionData& transactionData) override;
    engine::rx::ReadOnlyReactiveProperty<bool> CanProcessPayment(const TransactionData& transactionData,
                                                                 IDisposer& disposer) override;

  private:
    // Defined in the source file; the member below holds it through the Observable interface, so
    // this header needs no complete type.
    class Listeners;

    std::shared_ptr<IItemsProcessor> _itemsProcessor;
    std::shared_ptr<ILogger> _logger;
    // Process publishes here, while outside code subscribes through _listeners, which wraps this
    // same subject.
    std::shared_ptr<engine::rx::Subject<TransactionData>> _onTransactionCompleted;
    engine::rx::Observable<TransactionData> _listeners;
};

}  // namespace qf
