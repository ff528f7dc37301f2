/*
 * Passes each completed transaction to the analytics service for as long as the disposer keeps the
 * subscription made in Initialize. Reports run under TrackGuarded, so a failing one is logged and
 * the transaction processor carries on.
 */
#include "game/analytics/tracking/TransactionTrackingModel.h"

#include <stdexcept>

#include "game/analytics/tracking/TrackingGuard.h"
#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf {

TransactionTrackingModel::TransactionTrackingModel(
    std::shared_ptr<ITransactionProcessor> transactionProcessor,
    std::shared_ptr<IAnalyticsService> analyticsService, std::shared_ptr<IDisposer> disposer,
    std::shared_ptr<ILogger> logger)
    : _transactionProcessor(std::move(transactionProcessor)),
      _analyticsService(std::move(analyticsService)),
      _disposer(std::move(disposer)),
      _logger(logger ? logger->SetTag("TransactionTracking") : nullptr) {
    if (!_transactionProcessor) throw std::invalid_argument("transactionProcessor");
    if (!_analyticsService) throw std::invalid_argument("analyticsService");
    if (!_disposer) throw std::invalid_argument("disposer");
    if (!_logger) throw std::invalid_argument("logger");
}

void TransactionTrackingModel::Initialize() {
    // The callback holds a bare this, so the subscription must end before the model is destroyed.
    AddTo(_transactionProcessor->OnTransactionCompleted()->Subscribe(
              [this](const TransactionData& transaction) {
                  // A transaction with ten paid items makes TrackTransaction throw
                  // std::logic_error: it is logged, no event is sent, and the next transaction is
                  // still tracked.
                  TrackGuarded(*_logger, [&] { _analyticsService->TrackTransaction(transaction); });
              }),
          _disposer);
}

}  // namespace qf
