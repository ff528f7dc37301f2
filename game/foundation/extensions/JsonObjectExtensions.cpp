/*
 * Reads and edits properties of JSON objects in place. Every operation first makes sure its node
 * is an object and throws std::invalid_argument otherwise, so a wrong node type is never taken for
 * a missing property.
 */
#include "game/foundation/extensions/JsonObjectExtensions.h"

#include <stdexcept>

namespace qf::JsonObjectExtensions {

namespace {

void RequireObject(const Json& node, std::string_view operation) {
    if (!node.is_object()) {
        throw std::invalid_argument(std::string(operation) + " needs a JSON object, not " + node.type_name());
    }
}

}  // namespace

namespace detail {

// Returns a pointer into `token`, not a copy, so it is good only while that property stays in
// place; nullptr means the name is absent.
const Json* FindProperty(const Json& token, std::string_view property) {
    RequireObject(token, "Reading property '" + std::string(property) + "'");
    const auto found = token.find(property);
    return found == token.end() ? nullptr : &*found;
}

}  // namespace detail

// A missing property and an explicit JSON null both give nullptr; any other non-object throws.
const Json* GetJObject(const Json& token, std::string_view property) {
    const Json* child = detail::FindProperty(token, property);
    if (child == nullptr || child->is_null()) return nullptr;
    if (!child->is_object()) {
        throw std::invalid_argument("Property '" + std::string(property) + "' is not an object but " +
                                    child->type_name());
    }
    return child;
}

Json* GetJObject(Json& token, std::string_view property) {
    // The cast to const selects the other overload, without which this would call itself. Casting
    // const away again is sound because `token` came in as non-const.
    return const_cast<Json*>(GetJObject(static_cast<const Json&>(token), property));
}

void AddProperty(Json& parent, std::string_view propertyName, Json value) {
    RequireObject(parent, "Adding a property");
    // Needed because emplace keeps the existing value and reports no error by itself.
    if (parent.contains(propertyName)) {
        throw std::invalid_argument("Can not add property " + std::string(propertyName) +
                                    " to the object. Property with the same name already exists on object.");
    }
    parent.emplace(std::string(propertyName), std::move(value));
}

void RemoveProperty(Json& parent, std::string_view propertyName) {
    RequireObject(parent, "Removing a property");
    const auto found = parent.find(propertyName);
    // Removing an absent name is a no-op.
    if (found != parent.end()) parent.erase(found);
}

void RenameProperty(Json& parent, std::string_view oldName, std::string_view newName) {
    RequireObject(parent, "Renaming a property");
    // Checked first so a failed rename loses nothing.
    if (oldName != newName && parent.contains(newName)) {
        throw std::invalid_argument("Can not add property " + std::string(newName) +
                                    " to the object. Property with the same name already exists on object.");
    }
    // Starts as JSON null, so renaming an absent property still adds the new name: x to b on
    // {"a":1} gives {"a":1,"b":null}.
    Json value;
    const auto found = parent.find(oldName);
    if (found != parent.end()) {
        // The value is moved out before the erase, which destroys the entry.
        value = std::move(*found);
        parent.erase(found);
    }
    parent.emplace(std::string(newName), std::move(value));
}

}  // namespace qf::JsonObjectExtensions
