#include "engine/services/LocalInAppReview.h"

#include <array>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace engine::services {

namespace {

constexpr std::array<std::pair<ReviewErrorCode, const char*>, 6> Names{{
    {ReviewErrorCode::None, "None"},
    {ReviewErrorCode::NoNetwork, "NoNetwork"},
    {ReviewErrorCode::StoreUnavailable, "StoreUnavailable"},
    {ReviewErrorCode::RequestFailed, "RequestFailed"},
    {ReviewErrorCode::LaunchFailed, "LaunchFailed"},
    {ReviewErrorCode::Internal, "Internal"},
}};

struct HandlerState {
    std::mutex mutex;
    std::shared_ptr<const LocalInAppReview::DialogHandler> handler;
};

HandlerState& Shared() {
    static HandlerState state;
    return state;
}

}  // namespace

const char* ToString(ReviewErrorCode code) {
    for (const auto& [value, name] : Names) {
        if (value == code) return name;
    }
    return "Unknown";
}

std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name) {
    for (const auto& [value, text] : Names) {
        if (name == text) return value;
    }
    return std::nullopt;
}

ReviewScript ReviewScript::From(const StandInScript& script) {
    ReviewScript result;
    result.RequestError = script.Name("requestError", result.RequestError, ParseReviewErrorCode);
    result.LaunchError = script.Name("launchError", result.LaunchError, ParseReviewErrorCode);
    result.LatencyFrames = script.NonNegativeInt("latencyFrames", result.LatencyFrames);
    return result;
}

std::shared_ptr<LocalInAppReview> LocalInAppReview::InFolder(const std::filesystem::path& folder,
                                                             UtcClock clock) {
    return std::make_shared<LocalInAppReview>(
        ReviewScript::From(StandInScript(folder, "review")),
        std::make_shared<JsonLinesJournal>(folder / CallsFileName, std::move(clock)));
}

LocalInAppReview::LocalInAppReview(ReviewScript script, std::shared_ptr<IJournal> calls)
    : _script(script), _calls(std::move(calls)) {
    if (!_calls) throw std::invalid_argument("calls");
}

std::shared_ptr<ReviewOperation<ReviewInfo>> LocalInAppReview::RequestReviewFlow() {
    auto operation = std::make_shared<ReviewOperation<ReviewInfo>>();
    const auto error = _script.RequestError;
    _calls->Record("InAppReview.RequestReviewFlow", nlohmann::ordered_json{{"error", ToString(error)}});
    const std::string id = "review-" + std::to_string(++_requests);
    AfterFrames(_script.LatencyFrames, [operation, error, id] {
        operation->Error = error;
        if (error == ReviewErrorCode::None) operation->Result = ReviewInfo{id};
        operation->IsDone = true;
    });
    return operation;
}

std::shared_ptr<ReviewOperation<bool>> LocalInAppReview::LaunchReviewFlow(const ReviewInfo& info) {
    auto operation = std::make_shared<ReviewOperation<bool>>();
    const auto error = info.Id.empty() ? ReviewErrorCode::LaunchFailed : _script.LaunchError;
    _calls->Record("InAppReview.LaunchReviewFlow",
                   nlohmann::ordered_json{{"review", info.Id}, {"error", ToString(error)}});
    if (error != ReviewErrorCode::None) {
        AfterFrames(_script.LatencyFrames, [operation, error] {
            operation->Error = error;
            operation->IsDone = true;
        });
        return operation;
    }
    std::shared_ptr<const DialogHandler> handler;
    {
        auto& state = Shared();
        std::lock_guard lock(state.mutex);
        handler = state.handler;
    }
    auto closed = [operation, calls = _calls, review = info.Id](int stars) {
        if (operation->IsDone) return;
        calls->Record("InAppReview.DialogClosed",
                      nlohmann::ordered_json{{"review", review}, {"stars", stars}});
        operation->Result = true;
        operation->IsDone = true;
    };
    if (handler) {
        (*handler)(std::move(closed));
    } else {
        AfterFrames(_script.LatencyFrames, [closed] { closed(0); });
    }
    return operation;
}

LocalInAppReview::DialogHandler LocalInAppReview::SetDialogHandler(DialogHandler handler) {
    auto next = handler ? std::make_shared<const DialogHandler>(std::move(handler)) : nullptr;
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    auto previous = std::exchange(state.handler, std::move(next));
    return previous ? *previous : DialogHandler{};
}

}  // namespace engine::services
