/*
 * Addresses places in the realtime database as lists of keys and hands reads and writes there to
 * the database object. GetReference starts a reference and Child extends it, checking the new key,
 * so a bad name throws before a task starts. References share ownership of the database.
 */
#include "engine/services/IRealtimeDatabase.h"

#include <stdexcept>

namespace engine::services {

DatabaseReference::DatabaseReference(std::shared_ptr<IRealtimeDatabase> database,
                                     std::vector<std::string> path)
    : _database(std::move(database)), _path(std::move(path)) {
    if (!_database) throw std::invalid_argument("database");
}

DatabaseReference DatabaseReference::Child(std::string_view name) const {
    if (!IRealtimeDatabase::IsValidKey(name))
        throw std::invalid_argument("Not a database key: \"" + std::string(name) + "\"");
    // Extends a copy, so this reference keeps its path: Child("b") on {"a"} gives {"a", "b"}.
    auto path = _path;
    path.emplace_back(name);
    return DatabaseReference(_database, std::move(path));
}

DatabaseReference DatabaseReference::Push() const { return Child(_database->NewPushKey()); }

std::string DatabaseReference::Key() const { return _path.empty() ? std::string() : _path.back(); }

task::Task<> DatabaseReference::SetRawJsonValueAsync(std::string json) const {
    return _database->SetRawJsonValueAsync(_path, std::move(json));
}

task::Task<> DatabaseReference::SetValueAsync(std::string text) const {
    return _database->SetValueAsync(_path, std::move(text));
}

task::Task<> DatabaseReference::RemoveValueAsync() const { return _database->RemoveValueAsync(_path); }

task::Task<DataSnapshot> DatabaseReference::GetValueAsync() const { return _database->GetValueAsync(_path); }

DatabaseReference IRealtimeDatabase::GetReference(std::string_view name) {
    // The database must already be owned by a shared_ptr, or shared_from_this throws.
    DatabaseReference root(shared_from_this(), {});
    // Takes one key, not a path: "a/b" throws because of the slash.
    return name.empty() ? root : root.Child(name);
}

bool IRealtimeDatabase::IsValidKey(std::string_view name) {
    // The backend's own limit on key length, in bytes.
    constexpr size_t MaxKeyBytes = 768;
    if (name.empty() || name.size() > MaxKeyBytes) return false;
    // Unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and fail the
    // control-character check.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return false;
        switch (c) {
            case '.':
            case '#':
            case '$':
            case '[':
            case ']':
            case '/':
                return false;
            default:
                break;
        }
    }
    return true;
}

}  // namespace engine::services
