#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/IAttribution.h"
#include "engine/services/Journal.h"
#include "engine/services/StandInScript.h"

namespace engine::services {

// How the local attribution service answers; the "attribution" section of script.json. Unset ids
// are derived from the device id, so each device keeps its own across runs.
struct AttributionScript {
    std::optional<std::string> Adid;
    std::optional<std::string> AdvertisingId;
    std::string Idfa = "00000000-0000-0000-0000-000000000000";
    // Frames until the device id is assigned after Start, and until the advertising id is delivered.
    int LatencyFrames = 0;

    static AttributionScript From(const StandInScript& script);
};

// The attribution stand-in: every call is one JSON line in "attribution.jsonl" of the backend folder.
class LocalAttribution : public IAttribution {
  public:
    static constexpr const char* CallsFileName = "attribution.jsonl";

    static std::shared_ptr<LocalAttribution> InFolder(const std::filesystem::path& folder,
                                                      std::string deviceId,
                                                      UtcClock clock = SystemUtcClock());

    LocalAttribution(AttributionScript script, std::string deviceId, std::shared_ptr<IJournal> calls);
    ~LocalAttribution() override;

    void Start(const AttributionConfig& config) override;
    std::optional<std::string> Adid() const override;
    std::string Idfa() const override;
    void RequestGoogleAdId(std::function<void(const std::string&)> onDelivered) override;
    void SetEnabled(bool enabled) override;
    void AddSessionCallbackParameter(std::string_view key, std::string_view value) override;
    void TrackEvent(const AttributionEvent& event) override;
    void TrackAdRevenue(const AttributionAdRevenue& revenue) override;
    void SetPushToken(std::string_view token) override;

  protected:
    AttributionScript& Script();

  private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace engine::services
