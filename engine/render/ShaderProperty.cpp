/*
 * Hands out small integer ids for property names and turns ids back into names. One table for the
 * whole process holds both directions, a map from name to id and a vector from id to name, and
 * every access to it happens under its mutex. The accessors for built-in names keep their id in a
 * local static, so they take the lock and search the map only on their first call.
 */
#include "engine/render/ShaderProperty.h"

#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace engine::render {

namespace {

// Invariant: names[id - 1] is the key that ids maps to id. Entries are only ever added, which
// keeps ids stable.
struct Table {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

Table& Shared() {
    static Table table;
    return table;
}

}  // namespace

int ShaderProperty::ToId(std::string_view name) {
    auto& table = Shared();
    std::lock_guard lock(table.mutex);
    std::string key(name);
    if (auto it = table.ids.find(key); it != table.ids.end()) return it->second;
    // Ids start at 1: with two names stored, the next name gets 3 and lands at index 2.
    const int id = static_cast<int>(table.names.size()) + 1;
    table.names.push_back(key);
    table.ids.emplace(std::move(key), id);
    return id;
}

std::string ShaderProperty::NameOf(int id) {
    auto& table = Shared();
    std::lock_guard lock(table.mutex);
    if (id < 1 || static_cast<std::size_t>(id) > table.names.size()) {
        throw std::out_of_range("Unknown shader property id " + std::to_string(id));
    }
    return table.names[static_cast<std::size_t>(id) - 1];
}

int ShaderProperty::Color() {
    static const int id = ToId("_Color");
    return id;
}
int ShaderProperty::EmissionColor() {
    static const int id = ToId("_EmissionColor");
    return id;
}
int ShaderProperty::SegmentCount() {
    static const int id = ToId("_SegmentCount");
    return id;
}
int ShaderProperty::SegmentSpacing() {
    static const int id = ToId("_SegmentSpacing");
    return id;
}
int ShaderProperty::LineWidth() {
    static const int id = ToId("_LineWidth");
    return id;
}
int ShaderProperty::Radius() {
    static const int id = ToId("_Radius");
    return id;
}
int ShaderProperty::Rotation() {
    static const int id = ToId("_Rotation");
    return id;
}

}  // namespace engine::render
