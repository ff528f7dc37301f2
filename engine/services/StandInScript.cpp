#include "engine/services/StandInScript.h"

#include "engine/device/AtomicFile.h"
#include "engine/device/Console.h"
#include "engine/task/Awaiters.h"

namespace engine::services {

StandInScript::StandInScript(const std::filesystem::path& folder, std::string_view section)
    : _source((folder / FileName).string() + ": /" + std::string(section)) {
    auto file = folder / FileName;
    auto text = device::AtomicFile::ReadAllText(file);
    if (!text) return;
    // With exceptions turned off, malformed text yields a discarded value, which the check below
    // reports.
    auto document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        device::Console::Error(file.string() + ": not a JSON object; the stand-ins use their defaults");
        return;
    }
    auto found = document.find(std::string(section));
    if (found == document.end()) return;
    if (!found->is_object()) {
        device::Console::Error(_source + ": expected an object");
        return;
    }
    _section = *found;
}

StandInScript::StandInScript(nlohmann::json section, std::string source) : _source(std::move(source)) {
    // A null section counts as absent and stays silent here, while a null found in the file is
    // reported.
    if (section.is_object()) {
        _section = std::move(section);
    } else if (!section.is_null()) {
        device::Console::Error(_source + ": expected an object");
    }
}

bool StandInScript::Has(std::string_view field) const { return _section.contains(std::string(field)); }

int StandInScript::NonNegativeInt(std::string_view field, int fallback) const {
    if (!Has(field)) return fallback;
    const auto& value = _section.at(std::string(field));
    // The range is tested as long long before narrowing to int: 1000000 passes, while -1, 1000001
    // and 2.0 are reported and fall back.
    if (value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() <= 1'000'000) {
        return value.get<int>();
    }
    Report(field, "expected an integer from 0 to 1000000");
    return fallback;
}

double StandInScript::NonNegativeNumber(std::string_view field, double fallback) const {
    if (!Has(field)) return fallback;
    const auto& value = _section.at(std::string(field));
    if (value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 1'000'000) {
        return value.get<double>();
    }
    Report(field, "expected a number from 0 to 1000000");
    return fallback;
}

StandInScript StandInScript::Child(std::string_view field) const {
    const std::string source = _source + "/" + std::string(field);
    if (!Has(field)) return StandInScript(nlohmann::json::object(), source);
    return StandInScript(_section.at(std::string(field)), source);
}

bool StandInScript::Bool(std::string_view field, bool fallback) const {
    if (!Has(field)) return fallback;
    const auto& value = _section.at(std::string(field));
    if (value.is_boolean()) return value.get<bool>();
    Report(field, "expected true or false");
    return fallback;
}

std::string StandInScript::String(std::string_view field, std::string fallback) const {
    if (!Has(field)) return fallback;
    const auto& value = _section.at(std::string(field));
    if (value.is_string()) return value.get<std::string>();
    Report(field, "expected a string");
    return fallback;
}

void StandInScript::Report(std::string_view field, const std::string& problem) const {
    device::Console::Error(_source + "/" + std::string(field) + ": " + problem);
}

task::Task<> WaitFrames(int frames) {
    // Each pass waits for the following frame, so 3 frames begun in frame 10 resume in 11, 12 and
    // 13.
    for (int i = 0; i < frames; ++i) {
        auto next = task::NextFrame();
        co_await next;
    }
}

namespace {

// The action is taken by value, so it lives in the coroutine frame during the wait.
task::Task<> RunAfterFrames(int frames, std::function<void()> action) {
    auto wait = WaitFrames(frames);
    co_await wait;
    action();
}

}  // namespace

void AfterFrames(int frames, std::function<void()> action) {
    RunAfterFrames(frames, std::move(action)).Forget();
}

}  // namespace engine::services
