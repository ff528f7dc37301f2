/*
 * Turns a JSON settings file into a ready AdjustView. Load reads and parses the text, then hands
 * the document to FromJson, which checks the fields one after another and stops at the first
 * problem. Problems found here end in Fail, so a view is created only after every field has
 * passed.
 */
#include "game/analytics/attribution/AdjustView.h"

#include <stdexcept>
#include <string>

#include "engine/device/AtomicFile.h"

namespace qf {

namespace {

// Joins the three parts with colons: source "a.json", pointer "/logLevel" and problem "missing"
// give "a.json: /logLevel: missing".
[[noreturn]] void Fail(std::string_view source, std::string_view pointer, std::string_view problem) {
    throw std::runtime_error(std::string(source) + ": " + std::string(pointer) + ": " + std::string(problem));
}

// The result refers into the document, so it must not be kept longer than the document itself.
const nlohmann::json& Field(const nlohmann::json& document, std::string_view source, const char* name) {
    auto found = document.find(name);
    if (found == document.end()) Fail(source, std::string("/") + name, "missing");
    return *found;
}

bool BoolField(const nlohmann::json& document, std::string_view source, const char* name) {
    const auto& value = Field(document, source, name);
    // Tested before get, which would otherwise throw the JSON library's own exception without the
    // source and path.
    if (!value.is_boolean()) Fail(source, std::string("/") + name, "expected true or false");
    return value.get<bool>();
}

std::string StringField(const nlohmann::json& document, std::string_view source, const char* name) {
    const auto& value = Field(document, source, name);
    if (!value.is_string()) Fail(source, std::string("/") + name, "expected a string");
    return value.get<std::string>();
}

}  // namespace

std::shared_ptr<AdjustView> AdjustView::FromJson(const nlohmann::json& document, std::string_view sourceName,
                                                 const engine::services::LocalSecrets& secrets) {
    // Has to come first: a lookup in an array or a number finds nothing, and the error would then
    // blame a missing appToken.
    if (!document.is_object()) Fail(sourceName, "", "expected an object");
    AdjustSettings settings;
    settings.AppToken = secrets.Resolve(StringField(document, sourceName, "appToken"));
    const auto level = StringField(document, sourceName, "logLevel");
    auto parsed = engine::services::ParseAttributionLogLevel(level);
    if (!parsed) Fail(sourceName, "/logLevel", "unknown log level \"" + level + "\"");
    settings.LogLevel = *parsed;
    settings.SendInBackground = BoolField(document, sourceName, "sendInBackground");
    settings.EventBuffering = BoolField(document, sourceName, "eventBuffering");
    settings.LaunchDeferredDeeplink = BoolField(document, sourceName, "launchDeferredDeeplink");
    return std::make_shared<AdjustView>(std::move(settings));
}

std::shared_ptr<AdjustView> AdjustView::Load(const std::filesystem::path& file,
                                             const engine::services::LocalSecrets& secrets) {
    auto text = engine::device::AtomicFile::ReadAllText(file);
    if (!text) Fail(file.string(), "", "cannot be read");
    // The last argument turns parse exceptions off; broken text yields a discarded value instead,
    // which the next line turns into an error that names the file.
    auto document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded()) Fail(file.string(), "", "not valid JSON");
    return FromJson(document, file.string(), secrets);
}

}  // namespace qf
