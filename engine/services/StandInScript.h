#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/task/Task.h"

namespace engine::services {

// The scripted answers of the local stand-ins live in "script.json" in the backend folder, one
// object per service:
//   { "backend": { "dependencyStatus": "UnavailableMissing", "latencyFrames": 2,
//                  "fetch": "Failure", "fetchLatencyFrames": 30, "databaseFails": true },
//     "attribution": { "adid": "...", "advertisingId": "...", "idfa": "...", "latencyFrames": 0 },
//     "social": { "initSucceeds": false, "alreadyInitialized": false, "latencyFrames": 0 } }
// Every field is optional. Wrong content is reported on the Console with the file and the path in it,
// and the field keeps its default: a broken script must not stop the game.
class StandInScript {
  public:
    static constexpr const char* FileName = "script.json";

    // The section of folder/script.json, as a reader that reports what it cannot use.
    StandInScript(const std::filesystem::path& folder, std::string_view section);
    // Over a section given directly; `source` names it in reports.
    StandInScript(nlohmann::json section, std::string source);

    bool Has(std::string_view field) const;
    int NonNegativeInt(std::string_view field, int fallback) const;
    // Any finite number from 0 to 1000000.
    double NonNegativeNumber(std::string_view field, double fallback) const;
    // The object under that field as a reader of its own; empty when absent.
    StandInScript Child(std::string_view field) const;
    bool Bool(std::string_view field, bool fallback) const;
    std::string String(std::string_view field, std::string fallback) const;
    // A string field that must be one of the names; the parser returns nullopt for an unknown one.
    template <class Enum, class Parse>
    Enum Name(std::string_view field, Enum fallback, Parse parse) const {
        if (!Has(field)) return fallback;
        auto text = String(field, "");
        if (auto parsed = parse(text)) return *parsed;
        Report(field, "unknown name \"" + text + "\"");
        return fallback;
    }

    const nlohmann::json& Section() const { return _section; }

  private:
    void Report(std::string_view field, const std::string& problem) const;

    nlohmann::json _section = nlohmann::json::object();
    std::string _source;
};

// Suspends for that many frames of the current scheduler; 0 (or less) does not suspend. How the
// stand-ins imitate the latency of a real service.
task::Task<> WaitFrames(int frames);

// Calls the action once the frames have passed (at once for 0), as an SDK callback would arrive.
// Nothing runs when the scheduler goes away first.
void AfterFrames(int frames, std::function<void()> action);

}  // namespace engine::services
