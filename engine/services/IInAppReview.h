#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

// Why a review step failed; the names are the ones logged.
enum class ReviewErrorCode : int { None, NoNetwork, StoreUnavailable, RequestFailed, LaunchFailed, Internal };

const char* ToString(ReviewErrorCode code);
std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name);

// What a successful request hands to the launch.
struct ReviewInfo {
    std::string Id;
};

// A running platform operation, polled until IsDone.
template <class T>
struct ReviewOperation {
    bool IsDone = false;
    ReviewErrorCode Error = ReviewErrorCode::None;
    T Result{};
};

// The store's in-app review: ask for a review flow, then launch its rating dialog over the game.
// Main thread only; operations finish on later frames.
class IInAppReview {
  public:
    virtual ~IInAppReview() = default;

    virtual std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation<bool>> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace engine::services
