#include "engine/services/LocalRealtimeDatabase.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "engine/device/SecureRandom.h"
#include "engine/task/OperationCanceledException.h"

namespace engine::services {

namespace {

constexpr std::array<std::pair<TaskOutcome, const char*>, 3> OutcomeNames{{
    {TaskOutcome::Completed, "Completed"},
    {TaskOutcome::Faulted, "Faulted"},
    {TaskOutcome::Canceled, "Canceled"},
}};

// Push-key digits in ascending character order, so keys sort as their times do.
constexpr std::string_view PushChars = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr int PushTimeChars = 8;
constexpr int PushRandomChars = 12;

task::Task<> EndAsScripted(TaskOutcome outcome, int latencyFrames, std::exception_ptr error) {
    auto wait = WaitFrames(std::max(1, latencyFrames));
    co_await wait;
    if (outcome == TaskOutcome::Canceled) throw task::OperationCanceledException();
    if (outcome == TaskOutcome::Faulted) throw DatabaseError("The database call failed (scripted)");
    if (error) std::rethrow_exception(error);
}

void InsertLeaves(SqliteStore::Statement& insert, const std::string& path, const nlohmann::json& value) {
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            if (!IRealtimeDatabase::IsValidKey(key))
                throw DatabaseError("Not a database key: \"" + key + "\" under " +
                                    (path.empty() ? "/" : path));
            InsertLeaves(insert, path + "/" + key, child);
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
            InsertLeaves(insert, path + "/" + std::to_string(i), value[i]);
    } else if (!value.is_null()) {
        if (path.empty()) throw DatabaseError("The root holds children only");
        insert.Bind(1, path).Bind(2, value.dump());
        insert.Run();
    }
}

}  // namespace

std::optional<TaskOutcome> ParseTaskOutcome(std::string_view name) {
    for (const auto& [value, text] : OutcomeNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

const char* ToString(TaskOutcome outcome) {
    for (const auto& [value, text] : OutcomeNames) {
        if (value == outcome) return text;
    }
    return "Completed";
}

DatabaseScript DatabaseScript::From(const StandInScript& script) {
    DatabaseScript result;
    result.LatencyFrames = std::max(1, script.NonNegativeInt("latencyFrames", result.LatencyFrames));
    result.Writes = script.Name("writes", result.Writes, ParseTaskOutcome);
    result.Reads = script.Name("reads", result.Reads, ParseTaskOutcome);
    return result;
}

struct LocalRealtimeDatabase::Change {
    // Null removes the node.
    nlohmann::json value;
};

LocalRealtimeDatabase::LocalRealtimeDatabase(std::shared_ptr<SqliteStore> store,
                                             std::shared_ptr<DatabaseScript> script,
                                             std::shared_ptr<IJournal> calls, UtcClock clock)
    : _store(std::move(store)),
      _script(std::move(script)),
      _calls(std::move(calls)),
      _clock(clock ? std::move(clock) : SystemUtcClock()) {
    if (!_store) throw std::invalid_argument("store");
    if (!_script) throw std::invalid_argument("script");
    if (!_calls) throw std::invalid_argument("calls");
}

std::string LocalRealtimeDatabase::PathText(const std::vector<std::string>& path) {
    std::string text;
    for (const auto& name : path) text += "/" + name;
    return text;
}

task::Task<> LocalRealtimeDatabase::SetRawJsonValueAsync(std::vector<std::string> path, std::string json) {
    auto change = std::make_shared<Change>();
    change->value = nlohmann::json::parse(json, nullptr, false);
    if (change->value.is_discarded()) {
        // Refused before anything is written, as the backend refuses text that is not JSON.
        return EndAsScripted(TaskOutcome::Completed, _script->LatencyFrames,
                             std::make_exception_ptr(DatabaseError("Not JSON text")));
    }
    return Apply("Database.SetRawJsonValue", std::move(path), std::move(change));
}

task::Task<> LocalRealtimeDatabase::SetValueAsync(std::vector<std::string> path, std::string text) {
    auto change = std::make_shared<Change>();
    change->value = std::move(text);
    return Apply("Database.SetValue", std::move(path), std::move(change));
}

task::Task<> LocalRealtimeDatabase::RemoveValueAsync(std::vector<std::string> path) {
    return Apply("Database.RemoveValue", std::move(path), std::make_shared<Change>());
}

task::Task<> LocalRealtimeDatabase::Apply(std::string call, std::vector<std::string> path,
                                          std::shared_ptr<Change> change) {
    const auto outcome = _script->Writes;
    nlohmann::ordered_json args;
    args["path"] = PathText(path);
    args["bytes"] = change->value.is_null() ? 0 : change->value.dump().size();
    args["outcome"] = ToString(outcome);
    _calls->Record(call, std::move(args));
    std::exception_ptr error;
    if (outcome == TaskOutcome::Completed) {
        try {
            Replace(path, *change);
        } catch (...) {
            error = std::current_exception();
        }
    }
    return EndAsScripted(outcome, _script->LatencyFrames, error);
}

void LocalRealtimeDatabase::Replace(const std::vector<std::string>& path, const Change& change) {
    const std::string text = PathText(path);
    _store->Write([&](SqliteStore& store) {
        // The node itself, everything under it, and any value an ancestor held as a leaf.
        store.Prepare("DELETE FROM nodes WHERE path = ?1 OR (path > ?1 || '/' AND path < ?1 || '0')")
            .Bind(1, text)
            .Run();
        std::string ancestor;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            ancestor += "/" + path[i];
            store.Prepare("DELETE FROM nodes WHERE path = ?1").Bind(1, ancestor).Run();
        }
        auto insert = store.Prepare("INSERT INTO nodes (path, value) VALUES (?1, ?2)");
        InsertLeaves(insert, text, change.value);
    });
}

task::Task<DataSnapshot> LocalRealtimeDatabase::GetValueAsync(std::vector<std::string> path) {
    const auto outcome = _script->Reads;
    nlohmann::ordered_json args;
    args["path"] = PathText(path);
    args["outcome"] = ToString(outcome);
    _calls->Record("Database.GetValue", std::move(args));
    DataSnapshot snapshot;
    std::exception_ptr error;
    if (outcome == TaskOutcome::Completed) {
        try {
            snapshot = Read(path);
        } catch (...) {
            error = std::current_exception();
        }
    }
    auto end = EndAsScripted(outcome, _script->LatencyFrames, error);
    co_await end;
    co_return snapshot;
}

DataSnapshot LocalRealtimeDatabase::Read(const std::vector<std::string>& path) {
    const std::string text = PathText(path);
    nlohmann::json tree;
    std::vector<std::string> childKeys;
    _store->Read([&](SqliteStore& store) {
        auto rows = store.Prepare(
            "SELECT path, value FROM nodes WHERE path = ?1 OR (path > ?1 || '/' AND path < ?1 || '0')");
        rows.Bind(1, text);
        while (rows.Step()) {
            const std::string rowPath = rows.Text(0);
            auto value = nlohmann::json::parse(rows.Text(1), nullptr, false);
            if (value.is_discarded()) throw DatabaseError("A damaged value in the database at " + rowPath);
            if (rowPath == text) {
                tree = std::move(value);
                continue;
            }
            nlohmann::json* node = &tree;
            size_t start = text.size() + 1;
            bool first = true;
            while (true) {
                const size_t slash = rowPath.find('/', start);
                const std::string name =
                    rowPath.substr(start, slash == std::string::npos ? slash : slash - start);
                if (first) {
                    childKeys.push_back(name);
                    first = false;
                }
                if (!node->is_object()) *node = nlohmann::json::object();
                node = &(*node)[name];
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
            *node = std::move(value);
        }
    });
    std::sort(childKeys.begin(), childKeys.end());
    childKeys.erase(std::unique(childKeys.begin(), childKeys.end()), childKeys.end());
    if (!tree.is_object()) childKeys.clear();
    return DataSnapshot(path.empty() ? std::string() : path.back(),
                        tree.is_null() ? std::string() : tree.dump(), std::move(childKeys));
}

std::string LocalRealtimeDatabase::NewPushKey() {
    long long now =
        std::chrono::duration_cast<std::chrono::milliseconds>(_clock().time_since_epoch()).count();
    // Two keys in one millisecond (or a clock that went back) keep their order by counting up.
    if (now <= _lastPushTime) {
        now = _lastPushTime;
        int i = PushRandomChars - 1;
        while (i >= 0 && _lastRandom[i] == PushChars.back()) _lastRandom[i--] = PushChars.front();
        if (i >= 0) _lastRandom[i] = PushChars[PushChars.find(_lastRandom[i]) + 1];
    } else {
        std::array<unsigned char, PushRandomChars> bytes{};
        device::SecureRandomBytes(bytes);
        _lastRandom.assign(PushRandomChars, ' ');
        for (int i = 0; i < PushRandomChars; ++i) _lastRandom[i] = PushChars[bytes[i] % PushChars.size()];
    }
    _lastPushTime = now;
    std::string key(PushTimeChars, ' ');
    long long time = now;
    for (int i = PushTimeChars - 1; i >= 0; --i) {
        key[i] = PushChars[static_cast<size_t>(time % 64)];
        time /= 64;
    }
    return key + _lastRandom;
}

}  // namespace engine::services
