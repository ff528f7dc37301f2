#pragma once

#include <memory>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Observable.h"
#include "game/economy/transactions/TransactionData.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf {

class ITransactionProcessor {
  public:
    virtual ~ITransactionProcessor() = default;

    // One value per completed Process, at the end of that call. A listener that throws is
    // logged; the others still hear the transaction and Process returns normally.
    virtual engine::rx::Observable<TransactionData> OnTransactionCompleted() const = 0;
    // Grants the payout, charges the payment, publishes. No affordability test: callers that
    // charge ask CanProcessPayment first. The whole transaction is checked before anything is
    // applied, so a bad one (unknown id, no processor, amount not above 0, a window as payment)
    // throws and changes nothing.
    virtual void Process(const TransactionData& transactionData) = 0;
    // True while every payment item is affordable; ends with `disposer`.
    virtual engine::rx::ReadOnlyReactiveProperty<bool> CanProcessPayment(
        const TransactionData& transactionData, IDisposer& disposer) = 0;
};

}  // namespace qf
