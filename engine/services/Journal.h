#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::services {

// Where the journal's timestamps come from. Headless runs pass the frame loop's UTC clock so that
// a replayed run writes the same lines.
using UtcClock = std::function<std::chrono::system_clock::time_point()>;

UtcClock SystemUtcClock();

// "2024-05-01T12:34:56.789Z".
std::string FormatUtcTimestamp(std::chrono::system_clock::time_point time);

// One call a stand-in received: when, which operation ("RemoteConfig.FetchAndActivateAsync") and
// its arguments (an object, empty when the call has none).
struct JournalEntry {
    std::string Time;
    std::string Call;
    nlohmann::ordered_json Args;
};

// The record of what the game asked an outside service to do. Safe to call from several threads:
// crash reports arrive from whichever thread logged the error.
class IJournal {
  public:
    virtual ~IJournal() = default;
    virtual void Record(std::string_view call,
                        nlohmann::ordered_json args = nlohmann::ordered_json::object()) = 0;
};

// Appends each entry as one JSON line {"time":..., "call":..., "args":{...}}. A file that cannot be
// written is reported on the Console once and the game goes on.
class JsonLinesJournal : public IJournal {
  public:
    JsonLinesJournal(std::filesystem::path file, UtcClock clock = SystemUtcClock());

    void Record(std::string_view call,
                nlohmann::ordered_json args = nlohmann::ordered_json::object()) override;
    // Appends an arbitrary line; for files whose lines are records rather than calls.
    void AppendLine(const nlohmann::ordered_json& line);

    const std::filesystem::path& File() const { return _file; }
    std::string Now() const;

    // Every line of a journal file parsed; unreadable lines are skipped. For tests and tools.
    static std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file);

  private:
    std::filesystem::path _file;
    UtcClock _clock;
    std::mutex _mutex;
    bool _reportedFailure = false;
};

// Keeps the entries in memory, for the fakes.
class MemoryJournal : public IJournal {
  public:
    explicit MemoryJournal(UtcClock clock = SystemUtcClock());

    void Record(std::string_view call,
                nlohmann::ordered_json args = nlohmann::ordered_json::object()) override;

    std::vector<JournalEntry> Entries() const;
    // The entries of one call, in order.
    std::vector<JournalEntry> EntriesOf(std::string_view call) const;
    size_t Count(std::string_view call) const;
    // The calls in order, without arguments.
    std::vector<std::string> Calls() const;
    void Clear();

  private:
    UtcClock _clock;
    mutable std::mutex _mutex;
    std::vector<JournalEntry> _entries;
};

}  // namespace engine::services
