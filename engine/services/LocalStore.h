#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/IStore.h"
#include "engine/services/Journal.h"
#include "engine/services/StandInScript.h"

namespace engine::services {

// How the local store answers; the "store" section of script.json.
struct StoreScript {
    // The answer of the confirm step when no dialog is plugged in (headless runs).
    bool Confirm = true;
    // Frames from a call to its answer.
    int LatencyFrames = 1;
    // The process is killed when the game confirms a purchase, before the store records it.
    bool KillOnConfirm = false;

    static StoreScript From(const StandInScript& script);
};

// The store stand-in. Everything it keeps is a file of the backend folder:
//   store_prices.json  store id -> {"price": 1.99, "currency": "USD"}; written from the defaults
//                      on first use, then read at every start, so prices can be edited
//   store.json         the purchases: pending until the game confirms them, then confirmed
//   store.jsonl        every call and answer, one JSON line each
// Purchases are written before they are reported, so a purchase cut short by a crash is
// delivered again at the next start.
class LocalStore : public IStore {
  public:
    static constexpr const char* PricesFileName = "store_prices.json";
    static constexpr const char* PurchasesFileName = "store.json";
    static constexpr const char* CallsFileName = "store.jsonl";

    // defaultPrices: the table written when the folder has none (an object as in the file).
    static std::shared_ptr<LocalStore> InFolder(const std::filesystem::path& folder,
                                                nlohmann::json defaultPrices,
                                                UtcClock clock = SystemUtcClock());

    LocalStore(std::filesystem::path folder, nlohmann::json defaultPrices, StoreScript script,
               std::shared_ptr<IJournal> calls);
    ~LocalStore() override;

    void Initialize(std::vector<StoreProduct> products) override;
    bool IsInitialized() const override;
    rx::ReadOnlyReactiveProperty<std::string> PriceText(std::string_view storeId) override;
    bool InitiatePurchase(std::string_view storeId) override;
    bool IsPurchaseInProgress() const override;
    rx::Observable<StorePurchase> OnPurchaseCompleted() const override;
    rx::Observable<StorePurchaseFailure> OnPurchaseFailed() const override;
    void ConfirmPendingPurchase(std::string_view transactionId) override;
    std::vector<StorePurchase> PendingPurchases() const override;
    void SetConfirmation(std::shared_ptr<IStorePurchaseConfirmation> confirmation) override;

    // "$1.99", "€0.99", "£4.99"; other currencies as "12.00 CHF".
    static std::string FormatPrice(double price, const std::string& currency);

  private:
    struct State;
    static task::Task<> RunPurchase(std::weak_ptr<State> weak, std::string storeId);

    std::shared_ptr<State> _state;
};

}  // namespace engine::services
