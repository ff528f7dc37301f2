/*
 * Turns purchases reported by the platform store into payouts, each transaction id being
 * remembered so that a repeated delivery is not paid twice. Initialize subscribes to the store,
 * and completed or pending purchases then run through Deliver. Deliver grants the payouts, counts
 * the purchase, saves the game, records the id in the preferences and only then confirms to the
 * store. A purchase that cannot be granted is left unconfirmed. The file also reads the default
 * price table from the content folder.
 */
#include "game/shop/purchase/StorePurchaseService.h"

#include <fstream>
#include <stdexcept>

#include "engine/device/Console.h"
#include "engine/services/Services.h"
#include "game/economy/transactions/IapProduct.h"
#include "game/economy/transactions/TransactionData.h"
#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf {

// Uses the process-wide store and leaves all checks to the constructor below.
StorePurchaseService::StorePurchaseService(std::shared_ptr<IIapCatalogue> catalogue,
                                           std::shared_ptr<ITransactionProcessor> transactionProcessor,
                                           std::shared_ptr<IIapPersistence> iapPersistence,
                                           std::shared_ptr<ISavegameService> savegameService,
                                           std::shared_ptr<IPreferencesManager> preferences,
                                           std::shared_ptr<ILogger> logger,
                                           std::shared_ptr<IDisposer> disposer)
    : StorePurchaseService(std::move(catalogue), std::move(transactionProcessor), std::move(iapPersistence),
                           std::move(savegameService), std::move(preferences), std::move(logger),
                           std::move(disposer), engine::services::Services::Store()) {}

// Takes the store as an argument, so another IStore can stand in for the global one. A null logger
// is passed on as null instead of being dereferenced for its tag, which lets the check in the body
// report it.
StorePurchaseService::StorePurchaseService(
    std::shared_ptr<IIapCatalogue> catalogue, std::shared_ptr<ITransactionProcessor> transactionProcessor,
    std::shared_ptr<IIapPersistence> iapPersistence, std::shared_ptr<ISavegameService> savegameService,
    std::shared_ptr<IPreferencesManager> preferences, std::shared_ptr<ILogger> logger,
    std::shared_ptr<IDisposer> disposer, std::shared_ptr<engine::services::IStore> store)
    : _catalogue(std::move(catalogue)),
      _transactionProcessor(std::move(transactionProcessor)),
      _iapPersistence(std::move(iapPersistence)),
      _savegameService(std::move(savegameService)),
      _preferences(std::move(preferences)),
      _logger(logger ? logger->SetTag("StorePurchase") : nullptr),
      _disposer(std::move(disposer)),
      _store(std::move(store)) {
    if (!_catalogue || !_transactionProcessor || !_iapPersistence || !_savegameService || !_preferences ||
        !_logger || !_disposer || !_store)
        throw std::invalid_argument("StorePurchaseService: a dependency is missing");
    const std::string saved = _preferences->GetString(HandledTransactionsKey, "[]");
    // With exceptions turned off, malformed text yields a discarded value. That is not an array,
    // so it ends in the error branch and _handled stays empty. A first start reads the default
    // "[]" and is no error.
    const auto ids = nlohmann::json::parse(saved, nullptr, false);
    if (ids.is_array()) {
        for (const auto& id : ids) {
            if (id.is_string()) _handled.insert(id.get<std::string>());
        }
    } else {
        _logger->Error("The granted store transactions in the preferences are damaged",
                       "Purchases the store delivers again may be granted again.");
    }
}

void StorePurchaseService::Initialize() {
    // Subscribed before the store is initialized further down, so that a purchase delivered during
    // its start already finds a handler. Both subscriptions are tied to _disposer because their
    // callbacks capture this.
    AddTo(_store->OnPurchaseCompleted()->Subscribe(
              [this](const engine::services::StorePurchase& purchase) { Deliver(purchase); }),
          *_disposer);
    AddTo(
        _store->OnPurchaseFailed()->Subscribe([this](const engine::services::StorePurchaseFailure& failure) {
            _logger->Warning("The purchase of " + failure.StoreId + " failed: " + ToString(failure.Reason));
        }),
        *_disposer);
    if (_store->IsInitialized()) {
        // A replaced savegame: the store delivered what was pending at its start, so what is still
        // pending was not granted into any savegame that lives.
        for (const auto& purchase : _store->PendingPurchases()) Deliver(purchase);
        return;
    }
    std::vector<engine::services::StoreProduct> products;
    // The flag tells the store whether the product is consumable: true for Consumable, false for
    // any other product type.
    for (const auto& [storeId, definition] : _catalogue->IapsByStoreIdDictionary())
        products.push_back({storeId, definition->ProductType() == IapProductType::Consumable});
    _store->Initialize(std::move(products));
}

engine::rx::ReadOnlyReactiveProperty<std::string> StorePurchaseService::PriceString(
    const std::string& storeId) {
    return _store->PriceText(storeId);
}

// Only starts the purchase. The outcome arrives through the store events that Initialize
// subscribes to, so Initialize has to run first.
void StorePurchaseService::InitiatePurchase(const std::string& storeId) { _store->InitiatePurchase(storeId); }

void StorePurchaseService::Deliver(const engine::services::StorePurchase& purchase) {
    if (_handled.contains(purchase.TransactionId)) {
        // Granted before the store heard of it: only the confirmation was lost.
        _store->ConfirmPendingPurchase(purchase.TransactionId);
        return;
    }
    const auto& byStoreId = _catalogue->IapsByStoreIdDictionary();
    const auto found = byStoreId.find(purchase.StoreId);
    if (found == byStoreId.end()) {
        // Left pending: a catalogue that knows the product grants it at a later start.
        _logger->Error("The store delivered a purchase of an unknown product: " + purchase.StoreId,
                       "Transaction " + purchase.TransactionId + " is granted nothing.");
        return;
    }
    const IapDefinitionData& definition = *found->second;
    // Only products that are not consumable can count as owned. With a purchased amount of 1, such
    // a product is not granted again, while a consumable with the same amount is paid out once
    // more.
    const bool owned = definition.ProductType() != IapProductType::Consumable &&
                       _iapPersistence->GetPurchasedAmount(definition.Id())->Value() > 0;
    if (owned) {
        _logger->Warning("The store delivered " + purchase.StoreId + " again; it is owned already");
    } else {
        // The grant comes first because it may throw. In that case the purchase is not counted,
        // saved, marked or confirmed.
        try {
            _transactionProcessor->Process(
                TransactionData::Iap(std::make_shared<IapProduct>(purchase.StoreId, purchase.TransactionId),
                                     definition.Payouts()));
        } catch (const std::exception& error) {
            // Left pending, so it is delivered again at the next start.
            _logger->Exception(error);
            return;
        }
        _iapPersistence->AddPurchasedIap(purchase.StoreId);
        // Saved before the confirmation, since a confirmed purchase is no longer pending and could
        // not make up for a lost savegame.
        _savegameService->Save();
    }
    // Also reached for an owned product, which gets no payout but must still be closed. Marking
    // comes before confirming: if the confirmation is lost, the next delivery finds the id in
    // _handled and just confirms.
    MarkHandled(purchase.TransactionId);
    _store->ConfirmPendingPurchase(purchase.TransactionId);
}

// Rewrites the whole set each time. With "t1" stored, marking "t2" saves a JSON array of both ids,
// the form the constructor reads back.
void StorePurchaseService::MarkHandled(const std::string& transactionId) {
    _handled.insert(transactionId);
    nlohmann::json ids = nlohmann::json::array();
    for (const auto& id : _handled) ids.push_back(id);
    _preferences->SetString(HandledTransactionsKey, ids.dump());
    // Written out at once, so that the id is stored before Deliver confirms the purchase.
    _preferences->Save();
}

// Returns a JSON object in every handled case: a file that cannot be opened, or whose content is
// unusable, is logged and gives an empty object.
nlohmann::json ReadDefaultStorePrices(const std::filesystem::path& contentRoot) {
    const auto file = contentRoot / "store" / "store_prices.json";
    std::ifstream stream(file);
    if (!stream) {
        engine::device::Console::Error(file.string() + ": cannot be read; the store starts without prices");
        return nlohmann::json::object();
    }
    auto prices = nlohmann::json::parse(stream, nullptr, false);
    // Catches two cases at once: malformed text, which parses to a discarded value, and valid JSON
    // of another kind, such as [1, 2].
    if (!prices.is_object()) {
        engine::device::Console::Error(file.string() +
                                       ": not a JSON object; the store starts without prices");
        return nlohmann::json::object();
    }
    return prices;
}

}  // namespace qf
