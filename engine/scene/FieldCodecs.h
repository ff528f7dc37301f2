#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/JsonPath.h"

namespace engine::scene {

class GameObject;
class Object;

namespace detail {

// What reading a field needs from the file being loaded. Failures throw ContentError naming the
// file, the JSON pointer and the problem.
class FieldReadContext {
  public:
    // Returns an empty string on success, else the problem (the caller adds the id).
    using Assign = std::function<std::string(Object& target)>;

    explicit FieldReadContext(std::string file) : _file(std::move(file)) {}
    virtual ~FieldReadContext() = default;

    const std::string& File() const noexcept { return _file; }
    [[noreturn]] void Fail(const JsonPath& pointer, const std::string& problem) const;

    // References are resolved once every object of the file exists.
    virtual void DeferReference(std::string id, const JsonPath& pointer, Assign assign) = 0;
    virtual GameObject& LoadTemplate(const std::string& file, const JsonPath& pointer) = 0;

  private:
    std::string _file;
};

// Original object or component -> its copy, while a tree is being copied.
class CloneMap {
  public:
    void Add(const Object& original, Object& copy) { _copies[&original] = &copy; }
    Object* Find(const Object* original) const {
        auto found = _copies.find(original);
        return found == _copies.end() ? nullptr : found->second;
    }

  private:
    std::unordered_map<const Object*, Object*> _copies;
};

// Readers of single values; the kinds are in FieldCodec.
void ReadValue(int& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer);
void ReadValue(float& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer);
void ReadValue(bool& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer);
void ReadValue(std::string& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer);
void ReadValue(glm::vec2& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer);
void ReadValue(glm::vec3& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer);
void ReadValue(glm::vec4& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer);
// "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] with channels in 0..1.
void ReadColor(glm::vec4& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer);
int ReadEnumValue(const nlohmann::ordered_json& json, FieldReadContext& context, const JsonPath& pointer);
// null, or {"ref": "<id>"}. False for null; otherwise the assignment is deferred.
bool ReadReference(const nlohmann::ordered_json& json, FieldReadContext& context, const JsonPath& pointer,
                   FieldReadContext::Assign assign);
// null, or {"template": "<file>"}: the template's root, or null. `file` receives the file name.
GameObject* ReadTemplateReference(const nlohmann::ordered_json& json, FieldReadContext& context,
                                  const JsonPath& pointer, std::string& file);
std::size_t ReadArraySize(const nlohmann::ordered_json& json, FieldReadContext& context,
                          const JsonPath& pointer);
const nlohmann::ordered_json& ArrayElement(const nlohmann::ordered_json& json, std::size_t index);

}  // namespace detail
}  // namespace engine::scene
