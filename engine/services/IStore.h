#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Observable.h"
#include "engine/task/Task.h"

namespace engine::services {

// A product the game sells through the platform store.
struct StoreProduct {
    std::string StoreId;
    // Only consumables can be bought again; a non-consumable is owned once bought.
    bool Consumable = true;
};

// A purchase the store charged for. It stays pending, and is delivered again at every start,
// until the game confirms that it granted it.
struct StorePurchase {
    std::string StoreId;
    std::string TransactionId;

    bool operator==(const StorePurchase&) const = default;
};

enum class StorePurchaseFailureReason : int {
    NotInitialized,
    PurchaseInProgress,
    ProductUnavailable,
    AlreadyOwned,
    Cancelled,
};

const char* ToString(StorePurchaseFailureReason reason);

struct StorePurchaseFailure {
    std::string StoreId;
    StorePurchaseFailureReason Reason = StorePurchaseFailureReason::Cancelled;
};

// Asks the player to confirm a purchase: the window shows a dialog, headless runs follow a script.
class IStorePurchaseConfirmation {
  public:
    virtual ~IStorePurchaseConfirmation() = default;
    virtual task::Task<bool> Confirm(std::string storeId, std::string priceText) = 0;
};

// The platform store. Main thread only; answers arrive on a later frame, never inside the call.
class IStore {
  public:
    virtual ~IStore() = default;

    // The products on sale. Prices arrive on a later frame, then purchases left pending by an
    // earlier run are delivered again on OnPurchaseCompleted.
    virtual void Initialize(std::vector<StoreProduct> products) = 0;
    virtual bool IsInitialized() const = 0;

    // The localized price ("$1.99"); empty until the store knows it, and for unknown products.
    virtual rx::ReadOnlyReactiveProperty<std::string> PriceText(std::string_view storeId) = 0;

    // Starts buying a product. False when the store refuses at once; the reason follows on
    // OnPurchaseFailed either way.
    virtual bool InitiatePurchase(std::string_view storeId) = 0;
    virtual bool IsPurchaseInProgress() const = 0;

    virtual rx::Observable<StorePurchase> OnPurchaseCompleted() const = 0;
    virtual rx::Observable<StorePurchaseFailure> OnPurchaseFailed() const = 0;

    // The game granted and saved the purchase; the store forgets it as pending.
    virtual void ConfirmPendingPurchase(std::string_view transactionId) = 0;
    virtual std::vector<StorePurchase> PendingPurchases() const = 0;

    // Where the window's confirm dialog plugs in; without one the store's script answers.
    virtual void SetConfirmation(std::shared_ptr<IStorePurchaseConfirmation> confirmation) = 0;
};

}  // namespace engine::services
