/*
 * Declares the link between the transaction processor and analytics, which does nothing until
 * Initialize subscribes.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/economy/transactions/ITransactionProcessor.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf {

// Every completed transaction becomes an economy event, in whichever scene it happens.
class TransactionTrackingModel : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;

    // Throws std::invalid_argument naming the argument if one is null. The logger is kept as a
    // tagged one.
    TransactionTrackingModel(std::shared_ptr<ITransactionProcessor> transactionProcessor,
                             std::shared_ptr<IAnalyticsService> analyticsService,
                             std::shared_ptr<IDisposer> disposer, std::shared_ptr<ILogger> logger);

    // Meant to run once: a second call would add a second subscription and report each transaction
    // twice.
    void Initialize() override;

  private:
    std::shared_ptr<ITransactionProcessor> _transactionProcessor;
    std::shared_ptr<IAnalyticsService> _analyticsService;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<ILogger> _logger;
};

}  // namespace qf
