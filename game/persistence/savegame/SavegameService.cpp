/*
 * Loads the savegame at construction, keeps it as the live document and writes it to a main file
 * and a backup. Text from a file or a caller takes one path: parse, migrate, fill gaps from a new
 * game, then map to records. A file that fails on that path, or comes from a newer build, is
 * marked in its slot, and Write moves a marked file away before anything replaces it. Save and
 * Overwrite both notify subscribers before they serialize, so late changes still reach the text.
 */
#include "game/persistence/savegame/SavegameService.h"

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <utility>

#include "game/persistence/json/JsonConvert.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/persistence/savegame/SavegameConstants.h"
#include "game/persistence/savegame/SavegameStorage.h"

namespace qf {

namespace {

using Json = nlohmann::ordered_json;

// The description of a failed load: what went wrong and how much text there was, never the text
// itself (it can be large, and log lines travel to crash reporting).
std::string LoadErrorDescription(const std::string& error, std::string_view source, std::size_t length) {
    return "Savegame:\n" + error + "\nSource: " + std::string(source) + ", " + std::to_string(length) +
           " characters";
}

// Turns an exception from the step into an error log entry and false. Whatever the step changed
// before it threw stays changed, so callers drop their half-built results on false.
template <class Step>
bool Guarded(ILogger& logger, std::string_view message, std::string_view source, std::size_t length,
             Step&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& exception) {
        logger.Error(message, LoadErrorDescription(DescribeException(exception), source, length));
    } catch (...) {
        logger.Error(message, LoadErrorDescription("unknown error", source, length));
    }
    return false;
}

// An explicit null counts the same as a member that is not there.
bool IsAbsent(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() || it->is_null();
}

}  // namespace

SavegameService::SavegameService(std::shared_ptr<ISavegameJsonConverter> converter,
                                 std::shared_ptr<engine::di::IFactory<qf::Savegame>> savegameFactory,
                                 std::shared_ptr<ISavegameMigrator> migrator,
                                 std::shared_ptr<IPreferencesManager> preferencesManager,
                                 std::shared_ptr<ILogger> logger)
    : _converter(std::move(converter)),
      _savegameFactory(std::move(savegameFactory)),
      _migrator(std::move(migrator)),
      _preferencesManager(std::move(preferencesManager)),
      _logger(std::move(logger)) {
    if (!_converter) throw std::invalid_argument("converter");
    if (!_savegameFactory) throw std::invalid_argument("savegameFactory");
    if (!_migrator) throw std::invalid_argument("migrator");
    if (!_preferencesManager) throw std::invalid_argument("preferencesManager");
    if (!_logger) throw std::invalid_argument("logger");
    _logger->SetTag("SavegameService");

    // Both storages must exist before the load below, which may move either file aside.
    _main.storage = std::make_unique<SavegameStorage>(SavegameConstants::SavegameFilePath());
    _backup.storage = std::make_unique<SavegameStorage>(SavegameConstants::SavegameBackupPath());
    _onBeforeSave = std::make_shared<engine::rx::Subject<engine::rx::Unit>>();

    const auto newGame = [this] { return _savegameFactory->Create(); };
    if (_main.storage->SavegameExists() || _backup.storage->SavegameExists()) {
        // The main file wins, and the backup is not read when it loads. With a corrupt main file
        // and a good backup, the main file is set aside and the backup becomes the live document;
        // a new game is made only when both fail.
        _savegame = LoadFromStorage(_main, [&] { return LoadFromStorage(_backup, newGame); });
    } else {
        _savegame = newGame();
    }
    if (!_savegame) throw std::logic_error("The savegame factory made no savegame");
    // Runs after loading because the id comes from the document that was chosen.
    _preferencesManager->SetUserId(_savegame->Id);
}

SavegameService::~SavegameService() = default;

std::shared_ptr<qf::Savegame> SavegameService::LoadFromStorage(Slot& slot, const Fallback& fallback) {
    ISavegameStorage& storage = *slot.storage;
    // A missing file is no error: nothing is logged or marked, and the next source is tried.
    if (!storage.SavegameExists()) return fallback();

    const auto text = storage.Load();
    if (!text) {
        _logger->Error("Cannot read savegame",
                       "Savegame:\n" + storage.Path().string() + " exists but cannot be read");
        SetAside(slot);
        return fallback();
    }
    auto savegame = TryLoad(*text, storage.Path().string());
    if (!savegame) {
        SetAside(slot);
        return fallback();
    }
    // Written by a newer build: what we do not understand of it is lost at our first save, so the
    // file itself must survive.
    if (savegame->Version > SavegameConstants::SavegameVersion) slot.pendingAside = NewerReason;
    // A newer file is only marked here and stays in place until the first Write to this slot. With
    // a current version of 11, a file that loads as version 12 is marked and one of version 11 is
    // not.
    return savegame;
}

std::shared_ptr<qf::Savegame> SavegameService::Load(const std::string& text, const Fallback& fallback) {
    if (auto savegame = TryLoad(text, "text")) return savegame;
    // Without a fallback a failed load gives null.
    return fallback ? fallback() : nullptr;
}

// Works on a local document and returns null at the first stage that fails, so a bad text never
// touches the live savegame. Each stage logs under its own message, which tells syntax, migration
// and mapping failures apart.
std::shared_ptr<qf::Savegame> SavegameService::TryLoad(std::string_view text, std::string_view source) {
    Json document;
    if (!Guarded(*_logger, "Error parsing Savegame", source, text.size(),
                 [&] { document = JsonConvert::Parse(text); })) {
        return nullptr;
    }
    if (!Guarded(*_logger, "Error migrating Savegame", source, text.size(),
                 [&] { _migrator->Migrate(document); })) {
        return nullptr;
    }
    std::shared_ptr<qf::Savegame> savegame;
    if (!Guarded(*_logger, "Error deserializing Savegame", source, text.size(), [&] {
            // Filling comes after migration, so it sees the current layout, and before mapping,
            // because a record still missing then would be null and FillMissingCoins dereferences
            // Data and Currencies.
            FillMissing(document);
            savegame = _converter->FromLoadedDocument(document);
            FillMissingCoins(*savegame);
        })) {
        return nullptr;
    }
    return savegame;
}

void SavegameService::FillMissing(Json& document) {
    // Any other JSON type is left for the converter to reject.
    if (!document.is_object()) return;
    // Made on first need and at most once per call: a complete savegame costs no new game, and all
    // values filled in one call come from the same one.
    std::optional<Json> newGame;
    const auto fresh = [&]() -> const Json& {
        if (!newGame) newGame = _converter->ToDocument(*_savegameFactory->Create());
        return *newGame;
    };
    // `freshPath` walks the new game's document down to the parent of the member.
    const auto fill = [&](Json& parent, std::initializer_list<const char*> freshPath, const char* name,
                          const std::string& path) {
        if (!IsAbsent(parent, name)) return;
        const Json* source = &fresh();
        // For example, the path Data, Currencies with the name Currencies copies
        // Data.Currencies.Currencies of the new game.
        for (const char* step : freshPath) source = &source->at(step);
        parent[name] = source->at(name);
        _logger->Warning("The savegame has no " + path + "; it gets the value of a new game");
    };

    const auto id = document.find("Id");
    // An empty id becomes null so that the fill below treats it as absent and replaces it.
    if (id != document.end() && id->is_string() && id->get_ref<const std::string&>().empty()) *id = nullptr;
    fill(document, {}, "Id", "Id");
    // Parents are filled before their children. When Data is absent the whole block is copied
    // here, and the record loop below then finds nothing to add.
    fill(document, {}, "Data", "Data");
    fill(document, {}, "Metadata", "Metadata");

    auto& data = document["Data"];
    // A value of the wrong type is not replaced, only absent ones are.
    if (!data.is_object()) return;
    for (const char* record : {"Currencies", "Energy", "Flags", "Analytics", "Iaps", "Interstitial"}) {
        fill(data, {"Data"}, record, std::string("Data.") + record);
    }
    if (auto& currencies = data["Currencies"]; currencies.is_object()) {
        fill(currencies, {"Data", "Currencies"}, "Currencies", "Data.Currencies.Currencies");
    }
    if (auto& iaps = data["Iaps"]; iaps.is_object()) {
        fill(iaps, {"Data", "Iaps"}, "PurchasedIapIdToAmount", "Data.Iaps.PurchasedIapIdToAmount");
        fill(iaps, {"Data", "Iaps"}, "ProgressionOffers", "Data.Iaps.ProgressionOffers");
        // An offer without a record is one that has not started yet.
        if (auto& offers = iaps["ProgressionOffers"]; offers.is_object()) {
            // Erasing yields the iterator to the next entry, so the loop advances by itself only
            // when it keeps one. The key is logged before the erase ends the entry.
            for (auto it = offers.begin(); it != offers.end();) {
                if (it->is_null()) {
                    _logger->Warning("The savegame has no record for progression offer " + it.key() +
                                     "; the offer has not started");
                    it = offers.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
}

void SavegameService::FillMissingCoins(qf::Savegame& savegame) {
    auto& currencies = savegame.Data->Currencies->Currencies;
    // Only a missing entry is filled; a balance of 0 is present and stays 0.
    if (currencies.contains(CurrencyType::Coins)) return;
    const auto fresh = CurrenciesSavegame::Create();
    currencies.insert_or_assign(CurrencyType::Coins, fresh->Currencies.at(CurrencyType::Coins));
    _logger->Warning("The savegame has no coins; they get the value of a new game");
}

void SavegameService::SetAside(Slot& slot) {
    // Marked before the move and cleared only when it succeeds, so after a failed move Write tries
    // again before it replaces the file.
    slot.pendingAside = CorruptReason;
    std::string error;
    if (auto movedTo = slot.storage->SetAside(CorruptReason, &error)) {
        slot.pendingAside.clear();
        _logger->Warning("The savegame file " + slot.storage->Path().string() +
                         " could not be loaded and is kept as " + movedTo->string());
    } else {
        _logger->Error("Cannot set savegame file aside", "Savegame:\n" + error);
    }
}

bool SavegameService::Write(Slot& slot, std::string_view text) {
    ISavegameStorage& storage = *slot.storage;
    if (!slot.pendingAside.empty()) {
        // If the marked file has vanished there is nothing left to keep, and the mark is simply
        // dropped.
        if (storage.SavegameExists()) {
            std::string error;
            auto movedTo = storage.SetAside(slot.pendingAside, &error);
            if (!movedTo) {
                // Writing now would destroy the only copy of that savegame.
                _logger->Error("Cannot write savegame",
                               "Savegame:\n" + storage.Path().string() +
                                   " must be kept but cannot be set aside: " + error);
                return false;
            }
            _logger->Warning("The savegame file " + storage.Path().string() + " is kept as " +
                             movedTo->string());
        }
        // Cleared once the old file is out of the way, so later writes do not move aside the file
        // written here.
        slot.pendingAside.clear();
    }
    std::string error;
    if (storage.Save(text, &error)) return true;
    _logger->Error("Cannot write savegame", "Savegame:\n" + error);
    return false;
}

void SavegameService::Save() {
    // Comes first so that subscribers can still change the records before they are serialized.
    _onBeforeSave->OnNext(engine::rx::Unit{});
    _preferencesManager->Save();
    const std::string text = _converter->Serialize(*_savegame);
    // The two writes are independent: a failed main write is logged and the backup is still
    // written.
    Write(_main, text);
    Write(_backup, text);
}

bool SavegameService::Overwrite(const std::string& text) {
    auto loaded = TryLoad(text, "text");
    if (!loaded) {
        _logger->Error("Cannot load savegame", "Savegame:\nthe given text of " + std::to_string(text.size()) +
                                                   " characters is not a savegame");
        return false;
    }
    // The new document goes live before the notification, so subscribers that ask for the savegame
    // get the one about to be written. The old one is held for the way back.
    auto previous = std::exchange(_savegame, std::move(loaded));
    _onBeforeSave->OnNext(engine::rx::Unit{});
    const std::string written = _converter->Serialize(*_savegame);
    // The backup follows only a main file that took the new document: a backup holding a rejected
    // document would be what the next start loads if the main file is lost.
    if (!Write(_main, written)) {
        _savegame = std::move(previous);
        _logger->Error("Cannot overwrite savegame",
                       "Savegame:\nthe new savegame could not be written; the old one stays");
        return false;
    }
    // The user id follows only after the main file is written, so a rejected overwrite leaves the
    // preferences with the old id.
    _preferencesManager->SetUserId(_savegame->Id);
    _preferencesManager->Save();
    // A failed backup is logged but does not change the result, as the main file already holds the
    // new document.
    Write(_backup, written);
    return true;
}

// Serializes the current state without notifying subscribers or writing anything.
std::string SavegameService::GetSavegameJsonString() const { return _converter->Serialize(*_savegame); }

// A full save, with the notification and the preferences, so changes since the last one are
// included.
void SavegameService::Dispose() { Save(); }

}  // namespace qf
