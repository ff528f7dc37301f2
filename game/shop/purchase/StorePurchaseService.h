#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/di/Injection.h"
#include "engine/di/Lifecycle.h"
#include "engine/rx/Disposable.h"
#include "engine/services/IStore.h"
#include "game/economy/transactions/ITransactionProcessor.h"
#include "game/foundation/device/IPreferencesManager.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/persistence/savegame/ISavegameService.h"
#include "game/shop/catalogue/IapCatalogue.h"
#include "game/shop/persistence/IIapPersistence.h"
#include "game/shop/purchase/IStorePurchaseService.h"

namespace qf {

// Carries a completed store purchase into the game. The package is granted through one
// transaction, recorded and the savegame saved before the store hears that it was delivered, so
// a purchase cut short by a crash is delivered again and never lost. The store's transaction
// ids already granted are kept in the preferences (they belong to this device's store, not to
// the savegame), so a purchase delivered twice is granted once.
class StorePurchaseService : public IStorePurchaseService, public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<IStorePurchaseService, engine::di::IInitializable>;

    using Inject = engine::di::Deps<IIapCatalogue, ITransactionProcessor, IIapPersistence, ISavegameService,
                                    IPreferencesManager, ILogger, IDisposer>;

    static constexpr const char* HandledTransactionsKey = "StoreHandledTransactions";

    // Over the store chosen at start.
    StorePurchaseService(std::shared_ptr<IIapCatalogue> catalogue,
                         std::shared_ptr<ITransactionProcessor> transactionProcessor,
                         std::shared_ptr<IIapPersistence> iapPersistence,
                         std::shared_ptr<ISavegameService> savegameService,
                         std::shared_ptr<IPreferencesManager> preferences, std::shared_ptr<ILogger> logger,
                         std::shared_ptr<IDisposer> disposer);
    StorePurchaseService(std::shared_ptr<IIapCatalogue> catalogue,
                         std::shared_ptr<ITransactionProcessor> transactionProcessor,
                         std::shared_ptr<IIapPersistence> iapPersistence,
                         std::shared_ptr<ISavegameService> savegameService,
                         std::shared_ptr<IPreferencesManager> preferences, std::shared_ptr<ILogger> logger,
                         std::shared_ptr<IDisposer> disposer,
                         std::shared_ptr<engine::services::IStore> store);

    // Starts the store with the catalogue's products once per run, then takes every completed
    // purchase, also those left pending by an earlier run.
    void Initialize() override;

    engine::rx::ReadOnlyReactiveProperty<std::string> PriceString(const std::string& storeId) override;
    void InitiatePurchase(const std::string& storeId) override;

  private:
    void Deliver(const engine::services::StorePurchase& purchase);
    void MarkHandled(const std::string& transactionId);

    std::shared_ptr<IIapCatalogue> _catalogue;
    std::shared_ptr<ITransactionProcessor> _transactionProcessor;
    std::shared_ptr<IIapPersistence> _iapPersistence;
    std::shared_ptr<ISavegameService> _savegameService;
    std::shared_ptr<IPreferencesManager> _preferences;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<engine::services::IStore> _store;
    std::set<std::string> _handled;
};

// The price table the local store starts from, authored in content/store/store_prices.json; an
// empty table, with an error line, when the file is missing or damaged.
nlohmann::json ReadDefaultStorePrices(const std::filesystem::path& contentRoot);

}  // namespace qf
