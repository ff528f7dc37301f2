/*
 * Keeps int, float and string preferences in one in-memory map and stores them as a JSON file in
 * the data folder. Open replaces the whole state and loads the file through PreferenceReader,
 * which either accepts the complete text or rejects it; a rejected file is moved aside if possible
 * and the map starts empty. The getters and setters touch only the map, and changes mark it dirty;
 * nothing reaches the preferences file until Save is called. One mutex guards the folder, the map
 * and the flags, and LoadLocked expects it to be held.
 */
#include "engine/device/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/device/AtomicFile.h"
#include "engine/device/Console.h"
#include "engine/device/DataFolder.h"
#include "engine/time/DateTimeOffset.h"

namespace engine::device {

namespace {

using Json = nlohmann::json;

constexpr const char* IntSection = "int";
constexpr const char* FloatSection = "float";
constexpr const char* StringSection = "string";

// JSON has no NaN or infinity, so those floats are written as these strings.
constexpr const char* NaNText = "NaN";
constexpr const char* InfinityText = "Infinity";
constexpr const char* NegativeInfinityText = "-Infinity";

// (2 - 2^-24) * 2^127: from here on a double no longer rounds to a finite float.
constexpr double FloatRoundingLimit = 3.4028235677973366e38;

// Reads the file shape {"int":{k:n},"float":{k:x},"string":{k:"s"}} straight from the parser, so
// nothing else (wrong types, nesting of any depth, numbers out of range) is ever built in memory.
class PreferenceReader final : public nlohmann::json_sax<Json> {
  public:
    using Values = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

    // One map serves all three sections, so a key can have only one type; the same key under "int"
    // and "float" is reported as appearing twice.
    Values values;
    std::string problem;

    bool Finished() const { return _state == State::Done; }

    // A handler that returns false stops the parser. Value always fails, so these types are
    // refused wherever they stand, with a message that fits the place.
    bool null() override { return Value("null"); }
    bool boolean(bool) override { return Value("a boolean"); }
    bool binary(binary_t&) override { return Value("binary data"); }
    bool start_array(std::size_t) override { return Value("an array"); }
    bool end_array() override { return Fail("unexpected end of array"); }

    // The parser sends negative integers here and the others to number_unsigned, so -5 and 5 take
    // different handlers and each has its own range check.
    bool number_integer(number_integer_t value) override {
        if (_state != State::Section) return Value("a number");
        if (_section == Section::Int) {
            if (value < INT_MIN || value > INT_MAX)
                return Fail(Where() + " is outside the 32-bit integer range");
            return Store(static_cast<int>(value));
        }
        if (_section == Section::Float) return Store(static_cast<float>(value));
        return Value("a number");
    }

    bool number_unsigned(number_unsigned_t value) override {
        if (_state != State::Section) return Value("a number");
        if (_section == Section::Int) {
            if (value > static_cast<number_unsigned_t>(INT_MAX))
                return Fail(Where() + " is outside the 32-bit integer range");
            return Store(static_cast<int>(value));
        }
        if (_section == Section::Float) return Store(static_cast<float>(value));
        return Value("a number");
    }

    bool number_float(number_float_t value, const string_t&) override {
        if (_state != State::Section) return Value("a number");
        // Decided by the spelling, not the value: 1.0 in the int section is refused too.
        if (_section != Section::Float) return Value("a fractional number");
        // Texts up to half a step above FLT_MAX still round to it (FLT_MAX itself is written that way).
        if (!std::isfinite(value) || std::fabs(value) >= FloatRoundingLimit)
            return Fail(Where() + " is outside the float range");
        // 3.4028235e38, the short text for FLT_MAX, is slightly above it as a double. Clamping
        // first keeps the cast within the float range, where its result is defined.
        return Store(static_cast<float>(std::clamp<double>(value, -FLT_MAX, FLT_MAX)));
    }

    bool string(string_t& value) override {
        if (_state != State::Section) return Value("a string");
        if (_section == Section::String) return Store(std::move(value));
        if (_section == Section::Float) {
            // These three spellings are the ones FloatToJson writes; other text in the float
            // section is an error.
            if (value == NaNText) return Store(std::numeric_limits<float>::quiet_NaN());
            if (value == InfinityText) return Store(std::numeric_limits<float>::infinity());
            if (value == NegativeInfinityText) return Store(-std::numeric_limits<float>::infinity());
        }
        return Value("a string");
    }

    bool start_object(std::size_t) override {
        switch (_state) {
            case State::Start:
                _state = State::Top;
                return true;
            case State::Top:
                // Only the object directly under a known member name opens a section, so the
                // accepted depth never exceeds two.
                if (!_key.empty() && _section != Section::None) {
                    _state = State::Section;
                    return true;
                }
                break;
            case State::Section:
            case State::Done:
                break;
        }
        return Value("an object");
    }

    bool key(string_t& name) override {
        if (_state == State::Top) {
            if (name == IntSection) {
                _section = Section::Int;
            } else if (name == FloatSection) {
                _section = Section::Float;
            } else if (name == StringSection) {
                _section = Section::String;
            } else {
                return Fail("unknown member \"" + name + "\"");
            }
            // The parser itself lets repeated names through, so they are caught here for sections
            // and in Store for keys. Slot 0 of _seen belongs to None and stays unused.
            auto& seen = _seen[static_cast<int>(_section)];
            if (seen) return Fail("member \"" + name + "\" appears twice");
            seen = true;
        }
        // At the top level this keeps the section name, which Value needs for its message; inside
        // a section it is the preference key.
        _key = std::move(name);
        return true;
    }

    bool end_object() override {
        if (_state == State::Section) {
            _state = State::Top;
            _section = Section::None;
            _key.clear();
        } else {
            _state = State::Done;
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        std::string message = error.what();
        // Cuts the library's prefix, such as "[json.exception.parse_error.101] ", so that the log
        // line holds only the explanation.
        if (const auto bracket = message.find("] ");
            message.starts_with("[json.exception") && bracket != message.npos)
            message.erase(0, bracket + 2);
        return Fail(message + " (byte " + std::to_string(position) + ")");
    }

  private:
    // The states follow the nesting: {"int":{"a":1}} goes Start, Top, Section, back to Top, then
    // Done. _section is set by key before the inner object opens and goes back to None when it
    // closes.
    enum class State { Start, Top, Section, Done };
    enum class Section { None, Int, Float, String };

    std::string Where() const {
        const char* kind = _section == Section::Int     ? IntSection
                           : _section == Section::Float ? FloatSection
                                                        : StringSection;
        return "the " + std::string(kind) + " value of \"" + _key + "\"";
    }

    bool Value(const char* what) {
        switch (_state) {
            case State::Start:
                return Fail(std::string("the file holds ") + what + ", not an object");
            case State::Top:
                return Fail("member \"" + _key + "\" holds " + what + ", not an object");
            case State::Section:
                return Fail(Where() + " is " + what);
            case State::Done:
                break;
        }
        return Fail("unexpected content after the end");
    }

    template <class T>
    bool Store(T value) {
        auto [it, added] = values.try_emplace(_key, std::move(value));
        if (!added) return Fail("key \"" + _key + "\" appears twice");
        return true;
    }

    bool Fail(std::string message) {
        if (problem.empty()) problem = std::move(message);
        return false;
    }

    State _state = State::Start;
    Section _section = Section::None;
    std::string _key;
    bool _seen[4] = {};
};

// Widening 0.1f straight to double would write 0.10000000149011612. Going through the short text
// "0.1" gives the double 0.1, which the reader's cast turns back into the same float.
Json FloatToJson(float value) {
    if (std::isnan(value)) return NaNText;
    if (std::isinf(value)) return value > 0 ? InfinityText : NegativeInfinityText;
    // The shortest text that reads back as this float, so 0.1f is stored as 0.1.
    char buffer[32];
    // to_chars writes no terminator, and strtod below needs one.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

std::string CorruptSuffix() {
    const auto now = time::DateTimeOffset::UtcNow();
    char text[32];
    std::snprintf(text, sizeof text, ".corrupt-%04d%02d%02dT%02d%02d%02dZ", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second());
    return text;
}

// Moves a damaged file out of the way under a name no earlier damaged file has taken.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& why) {
    const std::string base = file.string() + CorruptSuffix();
    std::filesystem::path target = base;
    std::error_code error;
    // A rename can replace an existing file, so a free name is sought first: the second file
    // damaged within one second gets "-2", the next "-3".
    for (int n = 2; std::filesystem::exists(target, error); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(file, target, error);
    if (error) {
        why = error.message();
        return std::nullopt;
    }
    return target;
}

}  // namespace

PreferenceStore::PreferenceStore(const std::filesystem::path& dataFolder) { Open(dataFolder); }

PreferenceStore& PreferenceStore::Shared() {
    // Built without opening a folder, so that ConfigureInstance can choose one before the default
    // is looked up.
    static PreferenceStore instance{Deferred{}};
    return instance;
}

PreferenceStore& PreferenceStore::Instance() {
    auto& instance = Shared();
    bool opened = false;
    {
        std::lock_guard lock(instance._mutex);
        opened = instance._opened;
    }
    // The lock is released before this point because Open takes it again. After ConfigureInstance
    // the flag is set and the default folder is not looked up here.
    if (!opened) instance.Open(DataFolder::Path());
    return instance;
}

void PreferenceStore::ConfigureInstance(const std::filesystem::path& dataFolder) {
    Shared().Open(dataFolder);
}

// Changes not yet saved are dropped, so call Save before switching folders. Holding the lock until
// the load is done keeps other threads from seeing an empty store in between.
void PreferenceStore::Open(const std::filesystem::path& dataFolder) {
    std::lock_guard lock(_mutex);
    _folder = dataFolder;
    _values.clear();
    _dirty = false;
    _opened = true;
    LoadLocked();
}

void PreferenceStore::LoadLocked() {
    const auto file = _folder / FileName;
    std::error_code error;
    // A missing file is the normal first run: empty preferences and no log line.
    if (!std::filesystem::exists(file, error)) return;
    const auto text = AtomicFile::ReadAllText(file);
    if (!text) {
        Console::Error("Preferences file '" + file.string() +
                       "' exists but cannot be read; starting with empty preferences.");
        return;
    }

    PreferenceReader reader;
    // The last two flags ask for strict parsing, which refuses text after the closing brace, and
    // for comments to be treated as errors.
    const bool parsed = Json::sax_parse(*text, &reader, Json::input_format_t::json, true, false);
    if (parsed && reader.Finished() && reader.problem.empty()) {
        // Taken over only after the whole text passed, so values read before an error are never
        // used.
        _values = std::move(reader.values);
        return;
    }

    const std::string problem = reader.problem.empty() ? "the JSON text is incomplete" : reader.problem;
    std::string why;
    // Renaming keeps the damaged content, which the next successful write by Save would otherwise
    // replace.
    if (const auto aside = MoveAside(file, why)) {
        Console::Error("Preferences file '" + file.string() + "' is damaged: " + problem +
                       ". It was moved to '" + aside->string() + "' and the preferences start empty.");
    } else {
        Console::Error("Preferences file '" + file.string() + "' is damaged: " + problem +
                       ". It could not be moved aside (" + why + "); the preferences start empty.");
    }
}

// A key stored with another type gives the default: after SetFloat("a", 1), GetInt("a", 7) is 7.
// The other getters do the same.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    if (it == _values.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

// Replaces a value of whatever type the key had. The flag is set even if the value is unchanged,
// so the next Save writes the file.
void PreferenceStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(_mutex);
    _values.insert_or_assign(std::string(key), value);
    _dirty = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(_mutex);
    _values.insert_or_assign(std::string(key), value);
    _dirty = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(_mutex);
    _values.insert_or_assign(std::string(key), std::string(value));
    _dirty = true;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    return _values.find(key) != _values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    // Deleting an absent key leaves the flag alone, so it causes no write by itself.
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    if (_values.empty()) return;
    _values.clear();
    _dirty = true;
}

// True also means there was nothing to write. The lock is held through the disk write, so other
// calls on this store wait for it.
bool PreferenceStore::Save() {
    std::lock_guard lock(_mutex);
    if (!_dirty) return true;

    nlohmann::ordered_json document = {
        {IntSection, nlohmann::ordered_json::object()},
        {FloatSection, nlohmann::ordered_json::object()},
        {StringSection, nlohmann::ordered_json::object()},
    };
    for (const auto& [key, value] : _values) {
        if (const int* i = std::get_if<int>(&value)) {
            document[IntSection][key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            document[FloatSection][key] = FloatToJson(*f);
        } else {
            document[StringSection][key] = std::get<std::string>(value);
        }
    }
    // Text that is not UTF-8 cannot be written as JSON; it is kept with replacement characters.
    const std::string text =
        document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    const auto file = _folder / FileName;
    std::string why;
    if (!DataFolder::EnsureExists(_folder) || !AtomicFile::WriteAllTextAtomic(file, text, &why)) {
        Console::Error("Cannot save the preferences to '" + file.string() + "'" +
                       (why.empty() ? "" : ": " + why));
        return false;
    }
    // Cleared only after the write succeeded, so after a failed Save the next one tries again in
    // full.
    _dirty = false;
    return true;
}

std::filesystem::path PreferenceStore::FilePath() const {
    std::lock_guard lock(_mutex);
    return _folder / FileName;
}

}  // namespace engine::device
