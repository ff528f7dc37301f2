#pragma once

#include <filesystem>
#include <memory>
#include <tuple>

#include "engine/di/Injection.h"
#include "engine/services/Journal.h"
#include "game/analytics/IAnalyticsService.h"

namespace qf {

// Records analytics as JSON lines in "analytics.jsonl" of the backend folder, until the
// analytics service with its outlets takes its place.
class LocalAnalyticsService : public IAnalyticsService {
  public:
    using Interfaces = std::tuple<IAnalyticsService>;
    using Inject = engine::di::Deps<>;

    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr const char* StartUpLoadingTimeCall = "StartUpLoadingTime";

    // In the backend folder, stamped with the current frame loop's clock when there is one.
    LocalAnalyticsService();
    explicit LocalAnalyticsService(std::shared_ptr<engine::services::IJournal> journal);

    // {"call": "StartUpLoadingTime", "args": {"seconds": <seconds>}}
    void StartUpLoadingTime(float seconds) override;

  private:
    std::shared_ptr<engine::services::IJournal> _journal;
};

}  // namespace qf
