/*
 * Builds the app settings from a JSON file and derives store identifiers and links from them.
 * `Load` reads the file and hands it to `FromJson`, which reads each member, resolves two of them
 * against the local secrets and constructs the object. The store methods then choose by platform
 * at every call, asking the provider first whether this is the editor.
 */
#include "game/startup/config/AppConfig.h"

#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/device/DeviceInfo.h"
#include "game/startup/config/ConfigReader.h"

namespace qf {

AppConfig::AppConfig(Fields fields, std::shared_ptr<IPlatformProvider> platformProvider)
    : _fields(std::move(fields)), _platformProvider(std::move(platformProvider)) {
    // Refused here because both store methods dereference the provider without a check.
    if (!_platformProvider) throw std::invalid_argument("platformProvider");
}

std::shared_ptr<AppConfig> AppConfig::FromJson(const nlohmann::json& document, const std::string& source,
                                               const engine::services::LocalSecrets& secrets,
                                               std::shared_ptr<IPlatformProvider> platformProvider) {
    ConfigReader reader(document, source);
    Fields fields;
    // Only this value and the app id go through the secrets; the remaining texts are taken
    // literally, so a placeholder in them would stay as written.
    fields.GoogleApiKey = secrets.Resolve(reader.String("_googleApiKey"));
    fields.AppleAppId = secrets.Resolve(reader.String("_appleAppId"));
    fields.PrivacyPolicyUrl = reader.String("_privacyPolicyUrl");
    fields.CompanyWebsiteUrl = reader.String("_companyWebsiteUrl");
    fields.SupportEmail = reader.String("_supportEmail");
    fields.LoginEnabled = reader.Bool("_loginEnabled");
    // Must follow the last read: a member not yet read by now is reported as unknown. A new
    // setting therefore needs its read above this line.
    reader.Finish();
    return std::make_shared<AppConfig>(std::move(fields), std::move(platformProvider));
}

std::shared_ptr<AppConfig> AppConfig::Load(const std::filesystem::path& file, const std::string& source,
                                           const engine::services::LocalSecrets& secrets,
                                           std::shared_ptr<IPlatformProvider> platformProvider) {
    // The parsed document is a temporary that lives until `FromJson` returns, long enough for the
    // reader there, which only refers to it.
    return FromJson(ConfigReader::ReadFile(file, source), source, secrets, std::move(platformProvider));
}

// The editor check wins over the platform: an editor reporting iOS still gets the product name
// with the suffix, such as "Foo - Editor" for a product "Foo". A device that is neither iOS nor
// Android gets that too.
std::string AppConfig::AppStoreId() const {
    const bool device = !_platformProvider->IsEditor();
    if (device && _platformProvider->IsIos()) return _fields.AppleAppId;
    if (device && _platformProvider->IsAndroid())
        return std::string(engine::device::DeviceInfo::ApplicationIdentifier());
    return std::string(engine::device::DeviceInfo::ProductName()) + std::string(EditorStoreIdSuffix);
}

// On Android the link ends in the application identifier, on iOS in the configured app id. The
// editor and other platforms fall through to the company website.
std::string AppConfig::GetPlatformStoreUrl() const {
    const bool device = !_platformProvider->IsEditor();
    if (device && _platformProvider->IsAndroid()) {
        return std::string(AndroidStoreUrlPrefix) +
               std::string(engine::device::DeviceInfo::ApplicationIdentifier());
    }
    if (device && _platformProvider->IsIos()) return std::string(IosStoreUrlPrefix) + _fields.AppleAppId;
    return _fields.CompanyWebsiteUrl;
}

}  // namespace qf
