/*
 * Reads and writes one user's cloud record and its backups in the realtime database. The public
 * calls first ask UserNode for the user's place in the tree; without one they report false or no
 * data and touch nothing. Writes go through Completed, which turns an exception into a logged
 * false, while read errors pass to the caller. A record that cannot be parsed is copied to the
 * backups before the caller hears that it has no data, because the caller may then upload over it.
 */
#include "game/persistence/cloud/CloudSaveService.h"

#include "engine/device/DeviceInfo.h"
#include "engine/task/AttachExternalCancellation.h"
#include "engine/task/OperationCanceledException.h"
#include "game/foundation/extensions/StringExtensions.h"
#include "game/persistence/cloud/FirebaseDBKeys.h"
#include "game/persistence/savegame/Savegame.h"

namespace qf {

namespace {

// How a failed database task ended, in the words of the log line.
std::string Status(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const engine::task::OperationCanceledException&) {
        return "Status: Canceled";
    } catch (...) {
        return "Status: Faulted";
    }
}

// Puts only the length in the log, not the player's savegame.
std::string Size(const std::string& text) {
    return "Raw JSON: " + std::to_string(text.size()) + " characters";
}

}  // namespace

CloudSaveService::CloudSaveService(std::shared_ptr<IAuthenticationService> authenticationService,
                                   std::shared_ptr<ISavegameService> savegameService,
                                   std::shared_ptr<ILogger> logger,
                                   std::shared_ptr<IFirebaseService> firebaseService,
                                   std::shared_ptr<IEnvironmentProvider> environmentProvider)
    : _authenticationService(std::move(authenticationService)),
      _savegameService(std::move(savegameService)),
      _logger(logger->SetTag("CloudSaveService")) {
    // Without a database the root stays empty, so UserNode finds no user node and the service does
    // nothing. Debug builds use a root key of their own.
    if (auto database = firebaseService->Database()) {
        _root = database->GetReference(environmentProvider->IsDebugBuild() ? FirebaseDBKeys::CloudSaveDev
                                                                           : FirebaseDBKeys::CloudSave);
    }
}

// Looked up anew for each operation, so a sign-out or a change of user takes effect at the next
// call. The id becomes a path step below the root, which is why it must be a valid database key.
std::optional<engine::services::DatabaseReference> CloudSaveService::UserNode() {
    if (!_root || !_authenticationService->IsAuthenticated()->Value()) return std::nullopt;
    const auto userId = _authenticationService->UserId();
    if (!userId || !engine::services::IRealtimeDatabase::IsValidKey(*userId)) {
        _logger->Error("Refused a user id that is not a database key",
                       "Length: " + std::to_string(userId ? userId->size() : 0));
        return std::nullopt;
    }
    return _root->Child(*userId);
}

engine::task::Task<bool> CloudSaveService::UpdateCloudSave() {
    auto self = shared_from_this();
    auto user = UserNode();
    if (!user) co_return false;

    // Nothing is awaited until the record is complete, so its metadata and its text describe the
    // same state of the savegame.
    const auto savegame = _savegameService->Savegame();
    CloudSaveDto record;
    record.Metadata.SavegameId = savegame->Id;
    record.Metadata.SavegameVersion = savegame->Version;
    // Names the device that uploads, whatever device the savegame's own metadata holds;
    // CloudSaveModel compares this id in its next pass.
    record.Metadata.DeviceId = engine::device::DeviceInfo::Instance().DeviceUniqueIdentifier();
    record.Metadata.UpdatedUtc = savegame->Metadata->UpdatedUtc;
    record.Metadata.TotalPlayTime = savegame->Metadata->TotalPlayTime;
    record.SavegameJsonString = _savegameService->GetSavegameJsonString();

    // The whole record is set in one write, so the metadata and the savegame text are replaced
    // together.
    auto write = Completed(user->Child(FirebaseDBKeys::Savegame).SetRawJsonValueAsync(record.ToJson()),
                           "CloudSave update task not complete");
    co_return co_await write;
}

engine::task::Task<bool> CloudSaveService::Completed(engine::task::Task<> write, const char* failure) {
    std::exception_ptr error;
    try {
        co_await write;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) _logger->Error(failure, Status(error));
    co_return !error;
}

// The node is taken by value, so the coroutine owns its copy while suspended. Errors and
// cancellation reach the caller as exceptions.
engine::task::Task<std::string> CloudSaveService::ReadRaw(engine::services::DatabaseReference node,
                                                          engine::task::CancellationToken cancellation) {
    auto read = engine::task::AttachExternalCancellation(node.GetValueAsync(), std::move(cancellation));
    auto snapshot = co_await read;
    co_return snapshot.GetRawJsonValue();
}

// No value stands for no user, a blank node or unreadable metadata. The model answers it with an
// upload, so an unreadable record must be in the backups first; if that fails, the exception ends
// the pass before the upload.
engine::task::Task<std::optional<CloudSaveMetadataDto>> CloudSaveService::RetrieveCloudSaveMetadata(
    engine::task::CancellationToken cancellation) {
    auto self = shared_from_this();
    auto user = UserNode();
    if (!user) co_return std::nullopt;
    auto read = ReadRaw(user->Child(FirebaseDBKeys::Savegame).Child(FirebaseDBKeys::Metadata), cancellation);
    const std::string raw = co_await read;
    if (StringExtensions::IsNullOrWhitespace(raw)) co_return std::nullopt;
    try {
        co_return CloudSaveMetadataDto::FromJson(raw);
    } catch (const std::exception&) {
        _logger->Error("Failed to deserialize CloudSave Metadata", Size(raw));
    }
    // Placed after the try block because C++ does not allow co_await inside a catch handler.
    auto backup = BackUpUnreadableRecord(*user);
    co_await backup;
    co_return std::nullopt;
}

// An empty text means there was nothing to read; no value means a record exists but could not be
// parsed, and is now backed up.
engine::task::Task<std::optional<std::string>> CloudSaveService::RetrieveCloudSaveJson(
    engine::task::CancellationToken cancellation) {
    auto self = shared_from_this();
    auto user = UserNode();
    if (!user) co_return std::string();
    auto read = ReadRaw(user->Child(FirebaseDBKeys::Savegame), cancellation);
    const std::string raw = co_await read;
    if (StringExtensions::IsNullOrWhitespace(raw)) co_return std::string();
    try {
        co_return CloudSaveDto::FromJson(raw).SavegameJsonString;
    } catch (const std::exception&) {
        _logger->Error("Failed to deserialize CloudSaveDto", Size(raw));
    }
    auto backup = BackUpUnreadableRecord(*user);
    co_await backup;
    co_return std::nullopt;
}

engine::task::Task<> CloudSaveService::BackUpUnreadableRecord(engine::services::DatabaseReference user) {
    // Reads the full record again, since the metadata call has fetched only a part of it. The
    // empty token keeps the caller's cancellation from cutting the backup short.
    auto read = ReadRaw(user.Child(FirebaseDBKeys::Savegame), {});
    std::string raw = co_await read;
    if (raw.empty()) co_return;
    auto push = PushBackup(user, std::move(raw));
    // Throws instead of returning false, so that callers cannot go on to replace a record that has
    // no copy.
    if (!co_await push) throw std::runtime_error("The unreadable cloud record could not be backed up");
}

// False means that no copy was stored, and the model then leaves the cloud record as it is.
engine::task::Task<bool> CloudSaveService::BackUpToCloudSave(std::string text) {
    auto self = shared_from_this();
    auto user = UserNode();
    if (!user) co_return false;
    auto push = PushBackup(*user, std::move(text));
    co_return co_await push;
}

// Old backups are removed only after the new one is written, so a failed write costs none of them.
// Pruning does not affect the result.
engine::task::Task<bool> CloudSaveService::PushBackup(engine::services::DatabaseReference user,
                                                      std::string text) {
    auto backups = user.Child(FirebaseDBKeys::Backups);
    auto write = Completed(backups.Push().SetValueAsync(std::move(text)), "CloudSave backup not complete");
    if (!co_await write) co_return false;
    auto prune = PruneBackups(user);
    co_await prune;
    co_return true;
}

engine::task::Task<> CloudSaveService::PruneBackups(engine::services::DatabaseReference user) {
    auto backups = user.Child(FirebaseDBKeys::Backups);
    try {
        auto read = backups.GetValueAsync();
        const auto snapshot = co_await read;
        // Push keys sort by creation time: the first ones are the oldest.
        const auto& keys = snapshot.ChildKeys();
        // Removes just the surplus: with a limit of 3 and 5 keys, i = 0 and 1 pass (3 < 5, 4 < 5)
        // and i = 2 stops, so the two oldest go. Adding to i, not subtracting from the size,
        // avoids unsigned wrap-around when there are fewer keys than the limit.
        for (size_t i = 0; i + MaxBackups < keys.size(); ++i) {
            auto remove = backups.Child(keys[i]).RemoveValueAsync();
            co_await remove;
        }
    } catch (const std::exception& exception) {
        // The backup itself is kept; the old ones go at the next backup.
        _logger->Warning(std::string("Old cloud backups were not pruned: ") + exception.what());
    }
}

}  // namespace qf
