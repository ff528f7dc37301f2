#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/services/IInAppReview.h"
#include "engine/services/Journal.h"
#include "engine/services/StandInScript.h"

namespace engine::services {

// How the review stand-in answers; the "review" section of script.json:
//   { "review": { "requestError": "NoNetwork", "launchError": "None", "latencyFrames": 1 } }
struct ReviewScript {
    ReviewErrorCode RequestError = ReviewErrorCode::None;
    ReviewErrorCode LaunchError = ReviewErrorCode::None;
    int LatencyFrames = 1;

    static ReviewScript From(const StandInScript& script);
};

// The in-app review stand-in. A launch shows the rating dialog through the dialog handler (the
// windowed game draws one; the player's choice ends the flow); without a handler the dialog is
// only journalled and closes after the latency. Every call goes to review.jsonl.
class LocalInAppReview : public IInAppReview {
  public:
    static constexpr const char* CallsFileName = "review.jsonl";

    // `closed` ends the flow; `stars` is the rating given, 0 when the player dismissed the dialog.
    using DialogHandler = std::function<void(std::function<void(int stars)> closed)>;

    static std::shared_ptr<LocalInAppReview> InFolder(const std::filesystem::path& folder,
                                                      UtcClock clock = SystemUtcClock());
    LocalInAppReview(ReviewScript script, std::shared_ptr<IJournal> calls);

    std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation<bool>> LaunchReviewFlow(const ReviewInfo& info) override;

    ReviewScript& Script() { return _script; }

    // An empty handler puts the default back. Returns the previous one (empty for the default).
    static DialogHandler SetDialogHandler(DialogHandler handler);

  private:
    ReviewScript _script;
    std::shared_ptr<IJournal> _calls;
    int _requests = 0;
};

}  // namespace engine::services
