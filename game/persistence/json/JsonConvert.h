#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/time/DateTimeOffset.h"
#include "engine/time/TimeSpan.h"

namespace qf {

// Outside JSON that has the right syntax but not the shape or values we read.
class JsonReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct JsonSerializerSettings {
    // Two spaces per level in the editor, where people read the files; compact on devices.
    bool Indented = false;
};

// The one JSON setting of the process. Everything the game writes or reads as JSON (savegame
// files, cloud records, debug copies) goes through here, so all of it looks the same.
// Date-times and time spans convert through their text forms wherever nlohmann::ordered_json
// meets them (the serializers below).
class JsonConvert {
  public:
    // Deeper documents are refused while parsing: nothing we write nests more than a few
    // levels, and writing or copying a deep tree recurses.
    static constexpr int MaxDepth = 64;

    static void SetDefaultSettings(JsonSerializerSettings settings);
    static JsonSerializerSettings DefaultSettings();

    // Compact or indented by the default settings; text that is not UTF-8 is replaced, not thrown.
    static std::string Serialize(const nlohmann::ordered_json& value);
    // Strict JSON (no comments, nothing after the value). Throws nlohmann::ordered_json::parse_error
    // for bad syntax and JsonReadError for nesting beyond MaxDepth.
    static nlohmann::ordered_json Parse(std::string_view text);
};

}  // namespace qf

namespace nlohmann {

template <>
struct adl_serializer<engine::time::DateTimeOffset> {
    template <class BasicJsonType>
    static void to_json(BasicJsonType& json, const engine::time::DateTimeOffset& value) {
        json = value.ToString();
    }

    // Any ISO 8601 date-time with a numeric offset or "Z"; the offset as written.
    template <class BasicJsonType>
    static void from_json(const BasicJsonType& json, engine::time::DateTimeOffset& value) {
        const auto* text = json.template get_ptr<const typename BasicJsonType::string_t*>();
        if (text == nullptr)
            throw qf::JsonReadError(std::string("expected a date-time text, found ") + json.type_name());
        auto parsed = engine::time::DateTimeOffset::TryParse(*text);
        if (!parsed) throw qf::JsonReadError("\"" + *text + "\" is not a date-time with an offset");
        value = *parsed;
    }
};

template <>
struct adl_serializer<engine::time::TimeSpan> {
    template <class BasicJsonType>
    static void to_json(BasicJsonType& json, const engine::time::TimeSpan& value) {
        json = value.ToString();
    }

    template <class BasicJsonType>
    static void from_json(const BasicJsonType& json, engine::time::TimeSpan& value) {
        const auto* text = json.template get_ptr<const typename BasicJsonType::string_t*>();
        if (text == nullptr)
            throw qf::JsonReadError(std::string("expected a time-span text, found ") + json.type_name());
        auto parsed = engine::time::TimeSpan::TryParse(*text);
        if (!parsed) throw qf::JsonReadError("\"" + *text + "\" is not a time span");
        value = *parsed;
    }
};

}  // namespace nlohmann
