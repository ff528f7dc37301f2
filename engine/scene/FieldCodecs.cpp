/*
 * Checks JSON values and converts them into field values. The readers test the JSON type first and
 * report a mismatch through FieldReadContext::Fail, which throws a ContentError with file and JSON
 * pointer, so the code after a failed check is not reached. Plain values are converted on the
 * spot. References to objects are handed to the context to be assigned later, while template
 * references make the context load the file at once.
 */
#include "engine/scene/FieldCodecs.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/ContentError.h"

namespace engine::scene::detail {

namespace {

std::string Got(const nlohmann::ordered_json& json) { return std::string(", got ") + json.type_name(); }

template <int N>
void ReadVector(glm::vec<N, float>& value, const nlohmann::ordered_json& json, FieldReadContext& context,
                const JsonPath& pointer) {
    // The whole array is checked before anything is written, so a failure leaves value untouched.
    // Integers count as numbers: [1, 2.5] is a valid vec2.
    const bool ok = json.is_array() && json.size() == static_cast<std::size_t>(N) &&
                    std::all_of(json.begin(), json.end(),
                                [](const nlohmann::ordered_json& item) { return item.is_number(); });
    if (!ok) {
        context.Fail(pointer,
                     "expected an array of " + std::to_string(N) + " numbers" +
                         (json.is_array() ? ", got " + std::to_string(json.size()) + " items" : Got(json)));
    }
    for (int i = 0; i < N; ++i) value[i] = json[static_cast<std::size_t>(i)].get<float>();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // A plain char can be negative, and tolower is undefined for such values other than EOF, hence
    // the unsigned cast. 'C' becomes 'c' and gives 2 + 10 = 12.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

// "#FF8000" gives about (1, 0.502, 0, 1): each pair of digits is divided by 255, and alpha stays 1
// without a fourth pair. The allowed lengths, 7 and 9, keep i + 1 inside the text. On failure
// color is not written.
bool ParseHexColor(const std::string& text, glm::vec4& color) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    color = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Refuses 2.0 as well, since the parser stores it as a floating-point number.
int ReadInt(const nlohmann::ordered_json& json, FieldReadContext& context, const JsonPath& pointer) {
    if (!json.is_number_integer()) context.Fail(pointer, "expected an integer" + Got(json));
    // An unsigned value above the int64 range would turn negative if read as signed, so it is
    // compared separately. 3000000000 exceeds 2147483647 and fails here; -3000000000 fails in the
    // signed check below.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            context.Fail(pointer, "integer out of range");
        return static_cast<int>(value);
    }
    const auto value = json.get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        context.Fail(pointer, "integer out of range");
    return static_cast<int>(value);
}

// An object with exactly one string member of that name.
const std::string* SingleStringMember(const nlohmann::ordered_json& json, const char* name) {
    if (!json.is_object() || json.size() != 1) return nullptr;
    auto found = json.find(name);
    if (found == json.end() || !found->is_string()) return nullptr;
    // Points into json, so it is valid only while that value lives.
    return found->get_ptr<const std::string*>();
}

}  // namespace

void FieldReadContext::Fail(const JsonPath& pointer, const std::string& problem) const {
    throw ContentError(_file, pointer.ToString(), problem);
}

void ReadValue(int& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer) {
    value = ReadInt(json, context, pointer);
}

// Integers are accepted too, so 3 need not be written as 3.0.
void ReadValue(float& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer) {
    if (!json.is_number()) context.Fail(pointer, "expected a number" + Got(json));
    value = json.get<float>();
}

// Takes only the literals true and false; 0 and 1 are refused.
void ReadValue(bool& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer) {
    if (!json.is_boolean()) context.Fail(pointer, "expected true or false" + Got(json));
    value = json.get<bool>();
}

void ReadValue(std::string& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer) {
    if (!json.is_string()) context.Fail(pointer, "expected a string" + Got(json));
    value = json.get<std::string>();
}

void ReadValue(glm::vec2& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer) {
    ReadVector<2>(value, json, context, pointer);
}

void ReadValue(glm::vec3& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer) {
    ReadVector<3>(value, json, context, pointer);
}

void ReadValue(glm::vec4& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer) {
    ReadVector<4>(value, json, context, pointer);
}

// Hex channels are scaled to the range 0 to 1 while array channels are taken as written, so [1, 0,
// 0] equals "#FF0000". With three numbers alpha becomes 1.
void ReadColor(glm::vec4& value, const nlohmann::ordered_json& json, FieldReadContext& context,
               const JsonPath& pointer) {
    static const std::string expected =
        "expected a colour (\"#RRGGBB\", \"#RRGGBBAA\", [r, g, b] or [r, g, b, a])";
    if (json.is_string()) {
        if (!ParseHexColor(json.get<std::string>(), value)) context.Fail(pointer, expected);
        return;
    }
    const bool ok = json.is_array() && (json.size() == 3 || json.size() == 4) &&
                    std::all_of(json.begin(), json.end(),
                                [](const nlohmann::ordered_json& item) { return item.is_number(); });
    if (!ok) context.Fail(pointer, expected + Got(json));
    value = glm::vec4(json[0].get<float>(), json[1].get<float>(), json[2].get<float>(),
                      json.size() == 4 ? json[3].get<float>() : 1.0f);
}

// The file has to give the integer value; the name of an enumerator is a string and fails in
// ReadInt.
int ReadEnumValue(const nlohmann::ordered_json& json, FieldReadContext& context, const JsonPath& pointer) {
    return ReadInt(json, context, pointer);
}

// A true result means that the reference was queued, not that its id exists, which the context
// finds out later. For null nothing is queued and assign is never called, so emptying the field is
// up to the caller.
bool ReadReference(const nlohmann::ordered_json& json, FieldReadContext& context, const JsonPath& pointer,
                   FieldReadContext::Assign assign) {
    if (json.is_null()) return false;
    const std::string* id = SingleStringMember(json, "ref");
    if (!id || id->empty()) context.Fail(pointer, "expected {\"ref\": \"<id>\"} or null");
    context.DeferReference(*id, pointer, std::move(assign));
    return true;
}

// For null, file is left as it was. Otherwise it receives the name as authored before loading
// starts, and errors from inside the template pass through to the caller.
GameObject* ReadTemplateReference(const nlohmann::ordered_json& json, FieldReadContext& context,
                                  const JsonPath& pointer, std::string& file) {
    if (json.is_null()) return nullptr;
    const std::string* name = SingleStringMember(json, "template");
    if (!name || name->empty()) context.Fail(pointer, "expected {\"template\": \"<file>\"} or null");
    file = *name;
    return &context.LoadTemplate(file, pointer);
}

std::size_t ReadArraySize(const nlohmann::ordered_json& json, FieldReadContext& context,
                          const JsonPath& pointer) {
    if (!json.is_array()) context.Fail(pointer, "expected an array" + Got(json));
    return json.size();
}

// The index must be below the size that ReadArraySize returned, because the const operator[] does
// no bounds check of its own.
const nlohmann::ordered_json& ArrayElement(const nlohmann::ordered_json& json, std::size_t index) {
    return json[index];
}

}  // namespace engine::scene::detail
