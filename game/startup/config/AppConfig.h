/*
 * Declares the app settings as a fixed set of values plus the platform provider that decides
 * between stores. Instances come from the JSON factories or directly from the constructor, and no
 * method changes them afterwards. Most values are reached through `IAppConfig`, while the two web
 * links need the concrete type.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include <nlohmann/json_fwd.hpp>

#include "engine/services/LocalSecrets.h"
#include "game/foundation/device/IPlatformProvider.h"
#include "game/startup/config/IAppConfig.h"

namespace qf {

class AppConfig : public IAppConfig {
  public:
    using Interfaces = std::tuple<IAppConfig>;

    // Both prefixes end exactly where the id begins, so the id is appended with no separator.
    static constexpr std::string_view AndroidStoreUrlPrefix = "market://details?id=";
    static constexpr std::string_view IosStoreUrlPrefix = "itms-apps://itunes.apple.com/app/id";
    // The leading space is part of the suffix, since it is joined directly to the product name.
    static constexpr std::string_view EditorStoreIdSuffix = " - Editor";

    // The plain values before the platform is considered. Code that fills this by hand gets
    // sign-in switched off and empty texts unless it sets them; `FromJson` sets every one.
    struct Fields {
        std::string GoogleApiKey;
        std::string AppleAppId;
        std::string PrivacyPolicyUrl;
        std::string CompanyWebsiteUrl;
        std::string SupportEmail;
        bool LoginEnabled = false;
    };

    // Throws `std::invalid_argument` when the provider is null. The values themselves are not
    // checked, so an empty text is accepted.
    AppConfig(Fields fields, std::shared_ptr<IPlatformProvider> platformProvider);

    // Reads
    //   { "_googleApiKey": "${GOOGLE_API_KEY}", "_appleAppId": "...", "_privacyPolicyUrl": "https://...",
    //     "_companyWebsiteUrl": "https://...", "_supportEmail": "...", "_loginEnabled": true }
    // Every member is required and no other is allowed. Placeholders are resolved against the
    // secrets. Bad content throws engine::scene::ContentError naming the source and the member.
    static std::shared_ptr<AppConfig> FromJson(const nlohmann::json& document, const std::string& source,
                                               const engine::services::LocalSecrets& secrets,
                                               std::shared_ptr<IPlatformProvider> platformProvider);
    // Reads the file and continues as `FromJson` does; `source` is only the name used in errors,
    // while `file` is the path opened.
    static std::shared_ptr<AppConfig> Load(const std::filesystem::path& file, const std::string& source,
                                           const engine::services::LocalSecrets& secrets,
                                           std::shared_ptr<IPlatformProvider> platformProvider);

    std::string AppleAppId() const override { return _fields.AppleAppId; }
    std::string GoogleApiKey() const override { return _fields.GoogleApiKey; }
    std::string AppStoreId() const override;
    std::string SupportEmail() const override { return _fields.SupportEmail; }
    bool LoginEnabled() const override { return _fields.LoginEnabled; }
    std::string GetPlatformStoreUrl() const override;

    // These two return references into this object, so a caller must copy the text if it outlives
    // the config. The consent panel copies the privacy link for that reason.
    const std::string& PrivacyPolicyUrl() const { return _fields.PrivacyPolicyUrl; }
    const std::string& CompanyWebsiteUrl() const { return _fields.CompanyWebsiteUrl; }

  private:
    // Holds the secrets already resolved, so the getters hand out final values.
    Fields _fields;
    std::shared_ptr<IPlatformProvider> _platformProvider;
};

}  // namespace qf
