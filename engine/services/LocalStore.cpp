#include "engine/services/LocalStore.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "engine/device/AtomicFile.h"
#include "engine/device/Console.h"
#include "engine/device/SecureRandom.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

namespace engine::services {

const char* ToString(StorePurchaseFailureReason reason) {
    switch (reason) {
        case StorePurchaseFailureReason::NotInitialized:
            return "NotInitialized";
        case StorePurchaseFailureReason::PurchaseInProgress:
            return "PurchaseInProgress";
        case StorePurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case StorePurchaseFailureReason::AlreadyOwned:
            return "AlreadyOwned";
        case StorePurchaseFailureReason::Cancelled:
            return "Cancelled";
    }
    return "Unknown";
}

StoreScript StoreScript::From(const StandInScript& script) {
    StoreScript result;
    result.Confirm = script.Bool("confirm", result.Confirm);
    result.LatencyFrames = script.NonNegativeInt("latencyFrames", result.LatencyFrames);
    result.KillOnConfirm = script.Bool("killOnConfirm", result.KillOnConfirm);
    return result;
}

namespace {

constexpr double FallbackPrice = 0.99;
constexpr const char* FallbackCurrency = "USD";

struct Price {
    double Amount = FallbackPrice;
    std::string Currency = FallbackCurrency;
};

nlohmann::ordered_json PurchaseJson(const StorePurchase& purchase) {
    nlohmann::ordered_json json;
    json["storeId"] = purchase.StoreId;
    json["transactionId"] = purchase.TransactionId;
    return json;
}

std::optional<StorePurchase> ParsePurchase(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    auto storeId = json.find("storeId");
    auto transactionId = json.find("transactionId");
    if (storeId == json.end() || !storeId->is_string() || transactionId == json.end() ||
        !transactionId->is_string()) {
        return std::nullopt;
    }
    return StorePurchase{storeId->get<std::string>(), transactionId->get<std::string>()};
}

class ScriptedConfirmation : public IStorePurchaseConfirmation {
  public:
    explicit ScriptedConfirmation(bool answer) : _answer(answer) {}
    task::Task<bool> Confirm(std::string, std::string) override { co_return _answer; }

  private:
    bool _answer;
};

}  // namespace

struct LocalStore::State {
    std::filesystem::path folder;
    nlohmann::json defaultPrices;
    StoreScript script;
    std::shared_ptr<IJournal> calls;
    std::shared_ptr<IStorePurchaseConfirmation> confirmation;

    bool initialized = false;
    bool purchaseInProgress = false;
    std::map<std::string, StoreProduct, std::less<>> products;
    std::map<std::string, Price, std::less<>> prices;
    std::map<std::string, std::shared_ptr<rx::ReactiveProperty<std::string>>, std::less<>> priceTexts;
    std::vector<StorePurchase> pending;
    std::vector<StorePurchase> confirmed;

    rx::Subject<StorePurchase> completed;
    rx::Subject<StorePurchaseFailure> failed;

    std::filesystem::path PurchasesFile() const { return folder / PurchasesFileName; }
    std::filesystem::path PricesFile() const { return folder / PricesFileName; }

    std::shared_ptr<rx::ReactiveProperty<std::string>> PriceTextOf(std::string_view storeId) {
        auto found = priceTexts.find(storeId);
        if (found != priceTexts.end()) return found->second;
        auto text = std::make_shared<rx::ReactiveProperty<std::string>>();
        priceTexts.emplace(std::string(storeId), text);
        return text;
    }

    void LoadPrices() {
        auto text = device::AtomicFile::ReadAllText(PricesFile());
        nlohmann::json table = defaultPrices.is_object() ? defaultPrices : nlohmann::json::object();
        if (text) {
            auto parsed = nlohmann::json::parse(*text, nullptr, false);
            if (parsed.is_object()) {
                table = std::move(parsed);
            } else {
                device::Console::Error(PricesFile().string() +
                                       ": not a JSON object; the store uses its default prices");
            }
        }
        for (auto& [storeId, product] : products) {
            Price price;
            auto entry = table.find(storeId);
            if (entry != table.end() && entry->is_object() && entry->contains("price") &&
                (*entry)["price"].is_number() && (*entry)["price"].get<double>() >= 0 &&
                entry->contains("currency") && (*entry)["currency"].is_string()) {
                price = {(*entry)["price"].get<double>(), (*entry)["currency"].get<std::string>()};
            } else if (text) {
                device::Console::Error(PricesFile().string() + ": /" + storeId +
                                       ": no valid price; the store asks " +
                                       FormatPrice(price.Amount, price.Currency));
            } else {
                table[storeId] = {{"price", price.Amount}, {"currency", price.Currency}};
            }
            prices[storeId] = price;
        }
        if (!text) {
            std::string error;
            if (!device::AtomicFile::WriteAllTextAtomic(PricesFile(), table.dump(2) + "\n", &error)) {
                device::Console::Error(PricesFile().string() + ": cannot write the prices: " + error);
            }
        }
    }

    void LoadPurchases() {
        auto text = device::AtomicFile::ReadAllText(PurchasesFile());
        if (!text) return;
        auto document = nlohmann::json::parse(*text, nullptr, false);
        auto read = [&](const char* list, std::vector<StorePurchase>& into) {
            if (!document.is_object() || !document.contains(list) || !document[list].is_array()) return false;
            for (const auto& item : document[list]) {
                if (auto purchase = ParsePurchase(item)) into.push_back(*purchase);
            }
            return true;
        };
        if (!read("pending", pending) || !read("confirmed", confirmed)) {
            // Keep the damaged file: it may hold a purchase someone paid for.
            auto kept = PurchasesFile();
            kept += ".damaged";
            std::error_code ignored;
            std::filesystem::copy_file(PurchasesFile(), kept,
                                       std::filesystem::copy_options::overwrite_existing, ignored);
            device::Console::Error(PurchasesFile().string() + ": damaged; kept as " + kept.string());
        }
    }

    bool SavePurchases(std::string* error) const {
        nlohmann::ordered_json document;
        document["pending"] = nlohmann::ordered_json::array();
        for (const auto& purchase : pending) document["pending"].push_back(PurchaseJson(purchase));
        document["confirmed"] = nlohmann::ordered_json::array();
        for (const auto& purchase : confirmed) document["confirmed"].push_back(PurchaseJson(purchase));
        return device::AtomicFile::WriteAllTextAtomic(PurchasesFile(), document.dump(2) + "\n", error);
    }

    bool Owns(std::string_view storeId) const {
        auto same = [&](const StorePurchase& purchase) { return purchase.StoreId == storeId; };
        return std::any_of(pending.begin(), pending.end(), same) ||
               std::any_of(confirmed.begin(), confirmed.end(), same);
    }

    void Fail(std::string_view storeId, StorePurchaseFailureReason reason) {
        nlohmann::ordered_json args;
        args["storeId"] = std::string(storeId);
        args["reason"] = ToString(reason);
        calls->Record("PurchaseFailed", std::move(args));
        failed.OnNext({std::string(storeId), reason});
    }
};

task::Task<> LocalStore::RunPurchase(std::weak_ptr<State> weak, std::string storeId) {
    auto state = weak.lock();
    if (!state) co_return;
    const int latency = state->script.LatencyFrames;
    auto confirmation = state->confirmation ? state->confirmation
                                            : std::make_shared<ScriptedConfirmation>(state->script.Confirm);
    const auto priceText = state->PriceTextOf(storeId)->Value();
    state.reset();

    auto wait = WaitFrames(latency);
    co_await wait;
    auto confirm = confirmation->Confirm(storeId, priceText);
    const bool confirmed = co_await confirm;

    state = weak.lock();
    if (!state) co_return;
    state->purchaseInProgress = false;
    nlohmann::ordered_json args;
    args["storeId"] = storeId;
    args["confirmed"] = confirmed;
    state->calls->Record("Confirm", std::move(args));
    if (!confirmed) {
        state->Fail(storeId, StorePurchaseFailureReason::Cancelled);
        co_return;
    }
    StorePurchase purchase{storeId, "local." + device::RandomHexString(8)};
    state->pending.push_back(purchase);
    std::string error;
    if (!state->SavePurchases(&error)) {
        // Not kept, so not charged: a purchase the store cannot remember must not be delivered.
        state->pending.pop_back();
        device::Console::Error(state->PurchasesFile().string() + ": cannot record the purchase: " + error);
        state->Fail(storeId, StorePurchaseFailureReason::ProductUnavailable);
        co_return;
    }
    state->calls->Record("PurchaseCompleted", PurchaseJson(purchase));
    state->completed.OnNext(purchase);
}

std::shared_ptr<LocalStore> LocalStore::InFolder(const std::filesystem::path& folder,
                                                 nlohmann::json defaultPrices, UtcClock clock) {
    return std::make_shared<LocalStore>(
        folder, std::move(defaultPrices), StoreScript::From(StandInScript(folder, "store")),
        std::make_shared<JsonLinesJournal>(folder / CallsFileName, std::move(clock)));
}

LocalStore::LocalStore(std::filesystem::path folder, nlohmann::json defaultPrices, StoreScript script,
                       std::shared_ptr<IJournal> calls)
    : _state(std::make_shared<State>()) {
    if (!calls) throw std::invalid_argument("calls");
    _state->folder = std::move(folder);
    _state->defaultPrices = std::move(defaultPrices);
    _state->script = script;
    _state->calls = std::move(calls);
}

LocalStore::~LocalStore() = default;

void LocalStore::Initialize(std::vector<StoreProduct> products) {
    nlohmann::ordered_json args;
    args["products"] = nlohmann::ordered_json::array();
    for (const auto& product : products) {
        args["products"].push_back(product.StoreId);
        _state->products[product.StoreId] = product;
    }
    _state->calls->Record("Initialize", std::move(args));
    _state->LoadPurchases();
    _state->LoadPrices();

    std::weak_ptr<State> weak = _state;
    AfterFrames(_state->script.LatencyFrames, [weak] {
        auto state = weak.lock();
        if (!state) return;
        state->initialized = true;
        for (const auto& [storeId, price] : state->prices) {
            state->PriceTextOf(storeId)->Set(FormatPrice(price.Amount, price.Currency));
        }
        state->calls->Record("Initialized");
        // A copy: confirming from inside a callback changes the list.
        const auto pending = state->pending;
        for (const auto& purchase : pending) {
            state->calls->Record("PurchaseRedelivered", PurchaseJson(purchase));
            state->completed.OnNext(purchase);
        }
    });
}

bool LocalStore::IsInitialized() const { return _state->initialized; }

rx::ReadOnlyReactiveProperty<std::string> LocalStore::PriceText(std::string_view storeId) {
    return _state->PriceTextOf(storeId);
}

bool LocalStore::InitiatePurchase(std::string_view storeId) {
    nlohmann::ordered_json args;
    args["storeId"] = std::string(storeId);
    _state->calls->Record("InitiatePurchase", std::move(args));

    std::optional<StorePurchaseFailureReason> refusal;
    auto product = _state->products.find(storeId);
    if (!_state->initialized) {
        refusal = StorePurchaseFailureReason::NotInitialized;
    } else if (_state->purchaseInProgress) {
        refusal = StorePurchaseFailureReason::PurchaseInProgress;
    } else if (product == _state->products.end()) {
        refusal = StorePurchaseFailureReason::ProductUnavailable;
    } else if (!product->second.Consumable && _state->Owns(storeId)) {
        refusal = StorePurchaseFailureReason::AlreadyOwned;
    }
    if (refusal) {
        std::weak_ptr<State> weak = _state;
        AfterFrames(1, [weak, id = std::string(storeId), reason = *refusal] {
            if (auto state = weak.lock()) state->Fail(id, reason);
        });
        return false;
    }
    _state->purchaseInProgress = true;
    RunPurchase(_state, std::string(storeId)).Forget();
    return true;
}

bool LocalStore::IsPurchaseInProgress() const { return _state->purchaseInProgress; }

rx::Observable<StorePurchase> LocalStore::OnPurchaseCompleted() const {
    return std::shared_ptr<rx::IObservable<StorePurchase>>(_state, &_state->completed);
}

rx::Observable<StorePurchaseFailure> LocalStore::OnPurchaseFailed() const {
    return std::shared_ptr<rx::IObservable<StorePurchaseFailure>>(_state, &_state->failed);
}

void LocalStore::ConfirmPendingPurchase(std::string_view transactionId) {
    nlohmann::ordered_json args;
    args["transactionId"] = std::string(transactionId);
    _state->calls->Record("ConfirmPendingPurchase", std::move(args));
    if (_state->script.KillOnConfirm) {
        // A crash between the game's grant and the store hearing of it, for the tests.
        std::raise(SIGKILL);
    }
    auto& pending = _state->pending;
    auto found = std::find_if(pending.begin(), pending.end(), [&](const StorePurchase& purchase) {
        return purchase.TransactionId == transactionId;
    });
    if (found == pending.end()) {
        device::Console::Error("Store: no pending purchase " + std::string(transactionId) + " to confirm");
        return;
    }
    _state->confirmed.push_back(*found);
    pending.erase(found);
    std::string error;
    if (!_state->SavePurchases(&error)) {
        // The purchase stays pending on disk and comes again at the next start; the game's own
        // record keeps it from being granted twice.
        device::Console::Error(_state->PurchasesFile().string() +
                               ": cannot record the confirmation: " + error);
    }
}

std::vector<StorePurchase> LocalStore::PendingPurchases() const { return _state->pending; }

void LocalStore::SetConfirmation(std::shared_ptr<IStorePurchaseConfirmation> confirmation) {
    _state->confirmation = std::move(confirmation);
}

std::string LocalStore::FormatPrice(double price, const std::string& currency) {
    char amount[32];
    std::snprintf(amount, sizeof amount, "%.2f", price);
    if (currency == "USD") return std::string("$") + amount;
    if (currency == "EUR") return std::string("\u20AC") + amount;
    if (currency == "GBP") return std::string("\u00A3") + amount;
    return std::string(amount) + " " + currency;
}

}  // namespace engine::services
