#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/services/LocalSecrets.h"
#include "game/analytics/attribution/AdjustSettings.h"

namespace qf {

// Carries the attribution settings into the root context; created once, on first resolve.
class AdjustView {
  public:
    explicit AdjustView(AdjustSettings settings) : _settings(std::move(settings)) {}

    const AdjustSettings& Adjust() const { return _settings; }

    // Reads
    //   { "appToken": "${ADJUST_APP_TOKEN}", "logLevel": "Info", "sendInBackground": false,
    //     "eventBuffering": false, "launchDeferredDeeplink": true }
    // Every field is required. Placeholders are resolved against the secrets. Malformed content
    // throws std::runtime_error naming the source, the JSON path and the problem.
    static std::shared_ptr<AdjustView> FromJson(const nlohmann::json& document, std::string_view sourceName,
                                                const engine::services::LocalSecrets& secrets);
    static std::shared_ptr<AdjustView> Load(
        const std::filesystem::path& file,
        const engine::services::LocalSecrets& secrets = engine::services::LocalSecrets::Instance());

  private:
    AdjustSettings _settings;
};

}  // namespace qf
