#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

// Edits of JSON objects for savegame migrations. Objects keep their property order.
// Operations on a node that is not an object throw std::invalid_argument.
namespace qf::JsonObjectExtensions {

using Json = nlohmann::ordered_json;

namespace detail {
const Json* FindProperty(const Json& token, std::string_view property);
}

// The child converted to T; a missing or null child gives T's default value, a child of
// another type throws the JSON library's type error.
template <class T>
T GetValue(const Json& token, std::string_view property) {
    const Json* child = detail::FindProperty(token, property);
    if (child == nullptr || child->is_null()) return T{};
    return child->get<T>();
}

// The child object to edit in place, or null when the property is missing or null.
Json* GetJObject(Json& token, std::string_view property);
const Json* GetJObject(const Json& token, std::string_view property);

// Appends a property; a name that exists already throws std::invalid_argument.
void AddProperty(Json& parent, std::string_view propertyName, Json value);

template <class T>
requires(!std::is_same_v<std::remove_cvref_t<T>, Json>) void AddProperty(Json& parent,
                                                                         std::string_view propertyName,
                                                                         T&& value) {
    AddProperty(parent, propertyName, Json(std::forward<T>(value)));
}

void RemoveProperty(Json& parent, std::string_view propertyName);

// Moves the value of `oldName` to the end of the object under `newName`; a missing
// `oldName` adds `newName` with null. Throws, changing nothing, when `newName` exists.
void RenameProperty(Json& parent, std::string_view oldName, std::string_view newName);

}  // namespace qf::JsonObjectExtensions
