/*
 * Writes and parses JSON for the whole process. Writing reads the shared format flag on each call;
 * parsing ignores it and checks nesting as it goes.
 */
#include "game/persistence/json/JsonConvert.h"

#include <atomic>

namespace qf {

namespace {

// Atomic, so threads may set and read it at once; relaxed order is enough because no other data is
// published through it.
std::atomic<bool> indented{false};

}  // namespace

void JsonConvert::SetDefaultSettings(JsonSerializerSettings settings) {
    indented.store(settings.Indented, std::memory_order_relaxed);
}

JsonSerializerSettings JsonConvert::DefaultSettings() {
    return JsonSerializerSettings{.Indented = indented.load(std::memory_order_relaxed)};
}

std::string JsonConvert::Serialize(const nlohmann::ordered_json& value) {
    // With -1, dump() puts everything on one line.
    const int indent = DefaultSettings().Indented ? 2 : -1;
    return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json JsonConvert::Parse(std::string_view text) {
    using Json = nlohmann::ordered_json;
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
        // The outermost container starts at depth 0, so 64 nested levels pass and the 65th throws.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= MaxDepth) {
            throw JsonReadError("JSON nests deeper than " + std::to_string(MaxDepth) + " levels");
        }
        return true;
    };
    return Json::parse(text, limitDepth, true, false);
}

}  // namespace qf
