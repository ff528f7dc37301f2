/*
 * Loads a map of names to texts from a JSON file and swaps placeholders for the texts.
 * ConfigureInstance fills one process-wide set, and Instance returns a reference into it without
 * locking, so the set must be in place before reading begins.
 */
#include "engine/services/LocalSecrets.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/device/AtomicFile.h"
#include "engine/device/Console.h"

namespace engine::services {

namespace {

struct Shared {
    std::mutex mutex;
    LocalSecrets secrets;
};

// The function-local static is built on first use, whatever the order of static initialisation
// elsewhere.
Shared& SharedSecrets() {
    static Shared shared;
    return shared;
}

}  // namespace

LocalSecrets LocalSecrets::Load(const std::filesystem::path& file) {
    auto text = device::AtomicFile::ReadAllText(file);
    if (!text) return {};
    auto document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        device::Console::Error(file.string() +
                               ": expected a JSON object of name -> text; no secrets are used");
        return {};
    }
    std::map<std::string, std::string, std::less<>> values;
    for (const auto& [name, value] : document.items()) {
        if (value.is_string()) {
            values[name] = value.get<std::string>();
        } else {
            device::Console::Error(file.string() + ": /" + name + ": expected text; the secret is left out");
        }
    }
    return LocalSecrets(std::move(values));
}

const LocalSecrets& LocalSecrets::Instance() {
    // Configured once at start, before anything reads it; the reference stays valid.
    return SharedSecrets().secrets;
}

void LocalSecrets::ConfigureInstance(const std::filesystem::path& file) { SetInstance(Load(file)); }

void LocalSecrets::SetInstance(LocalSecrets secrets) {
    auto& shared = SharedSecrets();
    std::lock_guard lock(shared.mutex);
    shared.secrets = std::move(secrets);
}

std::optional<std::string> LocalSecrets::PlaceholderName(std::string_view value) {
    // "${A}" has 4 characters, the shortest form with a name; "${}" has 3 and is refused.
    if (value.size() < 4 || !value.starts_with("${") || !value.ends_with("}")) return std::nullopt;
    // Drops two characters in front and one behind: "${NAME}" has 7, so 4 are taken from position
    // 2.
    auto name = value.substr(2, value.size() - 3);
    // Refuses text such as "${A}${B}", whose inner part "A}${B" still holds marker characters.
    if (name.find_first_of("${}") != std::string_view::npos) return std::nullopt;
    return std::string(name);
}

std::optional<std::string> LocalSecrets::Get(std::string_view name) const {
    auto found = _values.find(name);
    if (found == _values.end()) return std::nullopt;
    return found->second;
}

std::string LocalSecrets::Resolve(std::string_view value) const {
    // Resolves once only: a secret that itself looks like a placeholder is returned as it stands.
    if (auto name = PlaceholderName(value)) {
        if (auto secret = Get(*name)) return *secret;
    }
    return std::string(value);
}

}  // namespace engine::services
