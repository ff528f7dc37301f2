/*
 * Runs a transaction through the items processor and then announces it to subscribers. Both sides
 * are validated before either is applied, and the announcement comes last, so listeners see the
 * state after payout and payment. Subscribers reach the subject through the Listeners wrapper,
 * which guards each callback separately.
 */
#include "game/economy/transactions/TransactionProcessor.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace qf {

// Subscribers of the completed stream are shielded from each other: a throwing listener is
// logged, and neither Process nor the listeners after it notice.
class TransactionProcessor::Listeners : public engine::rx::IObservable<TransactionData> {
  public:
    Listeners(std::shared_ptr<engine::rx::Subject<TransactionData>> subject, std::shared_ptr<ILogger> logger)
        : _subject(std::move(subject)), _logger(std::move(logger)) {}

    engine::rx::DisposablePtr Subscribe(std::function<void(const TransactionData&)> onNext) override {
        return _subject->Subscribe(
            [logger = _logger, onNext = std::move(onNext)](const TransactionData& data) {
                try {
                    onNext(data);
                } catch (const std::exception& exception) {
                    logger->Exception(exception);
                }
            });
    }

  private:
    std::shared_ptr<engine::rx::Subject<TransactionData>> _subject;
    std::shared_ptr<ILogger> _logger;
};

TransactionProcessor::TransactionProcessor(std::shared_ptr<IItemsProcessor> itemsProcessor,
                                           const std::shared_ptr<ILogger>& logger)
    : _itemsProcessor(std::move(itemsProcessor)),
      _onTransactionCompleted(std::make_shared<engine::rx::Subject<TransactionData>>()) {
    if (!_itemsProcessor) throw std::invalid_argument("itemsProcessor");
    if (!logger) throw std::invalid_argument("logger");
    _logger = logger->SetTag("TransactionProcessor");
    // Must follow the line that sets _logger, because Listeners copies the pointer; built earlier,
    // it would hold a null logger.
    _listeners = std::make_shared<Listeners>(_onTransactionCompleted, _logger);
}

void TransactionProcessor::Process(const TransactionData& transactionData) {
    _itemsProcessor->Validate(*transactionData.Payout(), ProcessType::Payout);
    // Has to precede ProcessPayout: with a valid payout and a payment of amount 0, this throws
    // while nothing has been granted yet.
    _itemsProcessor->Validate(*transactionData.Payment(), ProcessType::Payment);
    _itemsProcessor->ProcessPayout(*transactionData.Payout());
    _itemsProcessor->ProcessPayment(*transactionData.Payment());
    _onTransactionCompleted->OnNext(transactionData);
}

engine::rx::ReadOnlyReactiveProperty<bool> TransactionProcessor::CanProcessPayment(
    const TransactionData& transactionData, IDisposer& disposer) {
    return _itemsProcessor->CanProcessPayment(*transactionData.Payment(), disposer);
}

}  // namespace qf
