/*
 * Builds an analytics service over fake outlets and settable sources, so that a test controls what
 * goes in and can read what comes out. AnalyticsWorld holds the sources and outlets and hands them
 * to the service in Make. A later change inside a shared source reaches a service that already
 * exists, while replacing one of the pointers has to happen before Make. ParameterNames and
 * Parameter take the recorded events apart.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/rx/ReactiveProperty.h"
#include "engine/services/FakeAttribution.h"
#include "engine/services/FakeBackend.h"
#include "game/analytics/AnalyticsService.h"
#include "game/analytics/attribution/IAdjustService.h"
#include "game/economy/energy/EnergyPersistence.h"
#include "game/foundation/probes/IFPSProvider.h"
#include "game/foundation/probes/IRamUsageProvider.h"
#include "game/persistence/analytics/AnalyticsPersistence.h"
#include "tests/game/analytics/AttributionTestSupport.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace qf::analytics_testing {

using attribution_testing::FakeEnvironmentProvider;
using attribution_testing::FakePlatformProvider;
using attribution_testing::TemporaryPreferences;

// Minimum, maximum and average all return the one field, while the current rate stays 0, so an
// event that reported the current rate instead of the average would show.
class FixedFps : public IFPSProvider {
  public:
    engine::rx::ReadOnlyReactiveProperty<int> CurrentFps() const override { return _current; }
    int MinFps() const override { return Average; }
    int MaxFps() const override { return Average; }
    int AverageFps() const override { return Average; }

    int Average = 58;

  private:
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _current =
        std::make_shared<engine::rx::ReactiveProperty<int>>(0);
};

class FixedRam : public IRamUsageProvider {
  public:
    int GetRamUsageMb() const override { return Megabytes; }
    int Megabytes = 123;
};

class FixedAdjust : public IAdjustService {
  public:
    std::optional<std::string> AdjustId() const override { return Id; }
    // Empty until a test sets it, which is the case of an id that is not known yet.
    std::optional<std::string> Id;
};

// Goes both to the service's outlets and to the fake attribution service, so the two agree on the
// device.
constexpr const char* DeviceId = "00112233445566778899aabbccddeeff";

// An analytics service over in-memory outlets, with every metadata source at hand.
struct AnalyticsWorld {
    // A second call makes another service over the same fakes, so their records add up across
    // services.
    std::shared_ptr<AnalyticsService> Make(
        bool debugBuild = true, engine::device::Platform platform = engine::device::Platform::Android) {
        return std::make_shared<AnalyticsService>(
            std::make_shared<FakeEnvironmentProvider>(debugBuild),
            std::make_shared<FakePlatformProvider>(platform), fps, ram, persistence, preferences.manager,
            adjust, energy, catalog,
            AnalyticsService::Outlets{backend->Analytics(), backend->CrashReporting(), attribution,
                                      DeviceId});
    }

    // The events the analytics backend received.
    const std::vector<nlohmann::ordered_json>& Events() const { return backend->AnalyticsEvents(); }
    // Filters the journal, so that the calls made during construction, such as SetEnabled, do not
    // count as events.
    std::vector<engine::services::JournalEntry> AttributionEvents() const {
        return attribution->Calls().EntriesOf("TrackEvent");
    }

    TemporaryPreferences preferences;
    std::shared_ptr<FixedFps> fps = std::make_shared<FixedFps>();
    std::shared_ptr<FixedRam> ram = std::make_shared<FixedRam>();
    std::shared_ptr<FixedAdjust> adjust = std::make_shared<FixedAdjust>();
    std::shared_ptr<ItemCatalog> catalog = economy_testing::TestCatalog();
    // The metadata reports this 4 as the current energy until a test changes the amount.
    std::shared_ptr<EnergyPersistence> energy =
        std::make_shared<EnergyPersistence>(EnergySavegame::Create(4));
    // Has to stand before persistence, which is built from it: members are initialised in the
    // order of their declaration.
    std::shared_ptr<AnalyticsSavegame> record = AnalyticsSavegame::Create();
    std::shared_ptr<AnalyticsPersistence> persistence = std::make_shared<AnalyticsPersistence>(record);
    std::shared_ptr<engine::services::FakeBackend> backend =
        std::make_shared<engine::services::FakeBackend>();
    std::shared_ptr<engine::services::FakeAttribution> attribution =
        std::make_shared<engine::services::FakeAttribution>(DeviceId);
};

// The names of an event line's parameters, in order.
inline std::vector<std::string> ParameterNames(const nlohmann::ordered_json& event) {
    std::vector<std::string> names;
    for (const auto& parameter : event["parameters"]) names.push_back(parameter["name"]);
    return names;
}

// The parameter of that name; null when the event has none.
inline nlohmann::ordered_json Parameter(const nlohmann::ordered_json& event, const std::string& name) {
    for (const auto& parameter : event["parameters"]) {
        if (parameter["name"] == name) return parameter;
    }
    // Becomes a JSON null, and looking up a key in that result gives null again, so a missing
    // parameter fails the test's comparison instead of crashing.
    return nullptr;
}

// The order is part of the expectation: tests append this list to an event's own names and compare
// the whole.
inline const std::vector<std::string> MetadataNames{
    "is_debug",  "perf_ram_usage", "perf_average_fps", "custom_session_number", "firebase_id",
    "adjust_id", "advertising_id", "device_id",        "current_energy"};

}  // namespace qf::analytics_testing
