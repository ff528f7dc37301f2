#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/IRealtimeDatabase.h"
#include "engine/services/Journal.h"
#include "engine/services/SqliteStore.h"
#include "engine/services/StandInScript.h"

namespace engine::services {

// How a scripted call ends.
enum class TaskOutcome { Completed, Faulted, Canceled };

std::optional<TaskOutcome> ParseTaskOutcome(std::string_view name);
const char* ToString(TaskOutcome outcome);

// A failure the database reports; the message says what failed.
class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How the local database answers; the "database" section of script.json:
//   { "latencyFrames": 3, "writes": "Faulted", "reads": "Canceled" }
struct DatabaseScript {
    // Frames a call takes; at least one, as a network call would.
    int LatencyFrames = 1;
    TaskOutcome Writes = TaskOutcome::Completed;
    TaskOutcome Reads = TaskOutcome::Completed;

    static DatabaseScript From(const StandInScript& script);
};

// The realtime database over the backend's SQLite file: one row per leaf value, keyed by its
// path ("/cloudSave/u1/Savegame/Metadata/SavegameId") and holding the value as JSON. A write
// replaces the node's rows in one transaction, so another process reads the old tree or the new
// one, never a mix. Calls are recorded in the journal by path and size, never by content.
class LocalRealtimeDatabase : public IRealtimeDatabase {
  public:
    LocalRealtimeDatabase(std::shared_ptr<SqliteStore> store, std::shared_ptr<DatabaseScript> script,
                          std::shared_ptr<IJournal> calls, UtcClock clock = SystemUtcClock());

    task::Task<> SetRawJsonValueAsync(std::vector<std::string> path, std::string json) override;
    task::Task<> SetValueAsync(std::vector<std::string> path, std::string text) override;
    task::Task<> RemoveValueAsync(std::vector<std::string> path) override;
    task::Task<DataSnapshot> GetValueAsync(std::vector<std::string> path) override;
    std::string NewPushKey() override;

    // "/a/b" for {"a", "b"}; "" for the root.
    static std::string PathText(const std::vector<std::string>& path);

  private:
    struct Change;
    task::Task<> Apply(std::string call, std::vector<std::string> path, std::shared_ptr<Change> change);
    void Replace(const std::vector<std::string>& path, const Change& change);
    DataSnapshot Read(const std::vector<std::string>& path);

    std::shared_ptr<SqliteStore> _store;
    std::shared_ptr<DatabaseScript> _script;
    std::shared_ptr<IJournal> _calls;
    UtcClock _clock;
    long long _lastPushTime = -1;
    std::string _lastRandom;
};

}  // namespace engine::services
