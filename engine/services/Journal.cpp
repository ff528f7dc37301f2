/*
 * Records calls with a UTC timestamp, either as lines appended to a file or as entries in memory.
 * Both journals take the time from an injected clock and format it the same way. Each guards its
 * output with its own mutex, so threads can record at once without mixing their entries. The file
 * version turns a write failure into a single console message instead of an exception.
 */
#include "engine/services/Journal.h"

#include <cstdio>
#include <ctime>
#include <fstream>

#include "engine/device/Console.h"
#include "engine/device/DataFolder.h"

namespace engine::services {

UtcClock SystemUtcClock() {
    return [] { return std::chrono::system_clock::now(); };
}

std::string FormatUtcTimestamp(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // floor rounds down even before 1970, which keeps the fraction within 0 to 999: -1 ms becomes
    // second -1 and fraction 999, printed as 23:59:59.999 on 1969-12-31.
    const auto milliseconds = floor<std::chrono::milliseconds>(time.time_since_epoch());
    auto seconds = floor<std::chrono::seconds>(milliseconds);
    const auto fraction = (milliseconds - seconds).count();
    const std::time_t whole = static_cast<std::time_t>(seconds.count());
    std::tm parts{};
    gmtime_r(&whole, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(fraction));
    return text;
}

// An empty clock is replaced by the system clock, since calling an empty std::function throws.
JsonLinesJournal::JsonLinesJournal(std::filesystem::path file, UtcClock clock)
    : _file(std::move(file)), _clock(clock ? std::move(clock) : SystemUtcClock()) {}

std::string JsonLinesJournal::Now() const { return FormatUtcTimestamp(_clock()); }

void JsonLinesJournal::Record(std::string_view call, nlohmann::ordered_json args) {
    nlohmann::ordered_json line;
    line["time"] = Now();
    line["call"] = std::string(call);
    line["args"] = std::move(args);
    AppendLine(line);
}

void JsonLinesJournal::AppendLine(const nlohmann::ordered_json& line) {
    // Replace keeps a stray invalid UTF-8 byte from outside input from throwing here.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // The text is built before locking, so only the file access and the failure flag are
    // serialised.
    std::lock_guard lock(_mutex);
    bool written = false;
    // A path with no folder part, such as a bare file name, is not opened and counts as a failed
    // write.
    if (_file.has_parent_path() && device::DataFolder::EnsureExists(_file.parent_path())) {
        std::ofstream out(_file, std::ios::app | std::ios::binary);
        out << text;
        // Flushing before the stream is tested makes a buffered write error show up in this call.
        out.flush();
        written = static_cast<bool>(out);
    }
    // The flag is never reset, so later failures of the same journal stay silent, but every call
    // still tries to write again.
    if (!written && !_reportedFailure) {
        _reportedFailure = true;
        device::Console::Error("Cannot append to " + _file.string());
    }
}

std::vector<nlohmann::ordered_json> JsonLinesJournal::ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file, std::ios::binary);
    std::string text;
    while (std::getline(in, text)) {
        // The false argument makes bad input yield a discarded value instead of an exception, so a
        // half-written last line is just skipped. A file that cannot be opened gives an empty
        // list.
        auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
    }
    return lines;
}

MemoryJournal::MemoryJournal(UtcClock clock) : _clock(clock ? std::move(clock) : SystemUtcClock()) {}

void MemoryJournal::Record(std::string_view call, nlohmann::ordered_json args) {
    JournalEntry entry{FormatUtcTimestamp(_clock()), std::string(call), std::move(args)};
    std::lock_guard lock(_mutex);
    _entries.push_back(std::move(entry));
}

std::vector<JournalEntry> MemoryJournal::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

std::vector<JournalEntry> MemoryJournal::EntriesOf(std::string_view call) const {
    std::lock_guard lock(_mutex);
    std::vector<JournalEntry> found;
    for (const auto& entry : _entries) {
        if (entry.Call == call) found.push_back(entry);
    }
    return found;
}

// Takes no lock itself because EntriesOf does; locking the non-recursive mutex twice would be an
// error.
size_t MemoryJournal::Count(std::string_view call) const { return EntriesOf(call).size(); }

std::vector<std::string> MemoryJournal::Calls() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> calls;
    calls.reserve(_entries.size());
    for (const auto& entry : _entries) calls.push_back(entry.Call);
    return calls;
}

void MemoryJournal::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

}  // namespace engine::services
