#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/task/Task.h"

namespace engine::services {

class IRealtimeDatabase;

// What a read found at one node: its JSON, or nothing.
class DataSnapshot {
  public:
    DataSnapshot() = default;
    DataSnapshot(std::string key, std::string rawJson, std::vector<std::string> childKeys)
        : _key(std::move(key)), _rawJson(std::move(rawJson)), _childKeys(std::move(childKeys)) {}

    const std::string& Key() const { return _key; }
    bool Exists() const { return !_rawJson.empty(); }
    // The node as JSON text; empty when the node does not exist.
    const std::string& GetRawJsonValue() const { return _rawJson; }
    // The names of the node's children in key order (push keys: creation order).
    const std::vector<std::string>& ChildKeys() const { return _childKeys; }

  private:
    std::string _key;
    std::string _rawJson;
    std::vector<std::string> _childKeys;
};

// A node of the database tree, by its path of names from the root. Cheap to copy.
class DatabaseReference {
  public:
    DatabaseReference(std::shared_ptr<IRealtimeDatabase> database, std::vector<std::string> path);

    // The child of that name. A name that is empty or holds one of . # $ [ ] / or a control
    // character throws std::invalid_argument: a name never reaches another node's path.
    DatabaseReference Child(std::string_view name) const;
    // A new child under a fresh key, unique and ordered by creation time.
    DatabaseReference Push() const;

    const std::vector<std::string>& Path() const { return _path; }
    // The last name of the path; empty for the root.
    std::string Key() const;

    // Replaces the node with the tree of the JSON text; null removes it.
    task::Task<> SetRawJsonValueAsync(std::string json) const;
    // Replaces the node with one text value.
    task::Task<> SetValueAsync(std::string text) const;
    task::Task<> RemoveValueAsync() const;
    task::Task<DataSnapshot> GetValueAsync() const;

  private:
    std::shared_ptr<IRealtimeDatabase> _database;
    std::vector<std::string> _path;
};

// The backend's realtime database: a JSON tree of named nodes. Main thread only; every task
// completes on a later frame, as completed, cancelled or faulted.
class IRealtimeDatabase : public std::enable_shared_from_this<IRealtimeDatabase> {
  public:
    virtual ~IRealtimeDatabase() = default;

    // A reference to the named node under the root (the root itself for an empty name).
    DatabaseReference GetReference(std::string_view name = {});

    static bool IsValidKey(std::string_view name);

    virtual task::Task<> SetRawJsonValueAsync(std::vector<std::string> path, std::string json) = 0;
    virtual task::Task<> SetValueAsync(std::vector<std::string> path, std::string text) = 0;
    virtual task::Task<> RemoveValueAsync(std::vector<std::string> path) = 0;
    virtual task::Task<DataSnapshot> GetValueAsync(std::vector<std::string> path) = 0;
    virtual std::string NewPushKey() = 0;
};

}  // namespace engine::services
