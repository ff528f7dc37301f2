/*
 * Runs a store review in two asynchronous steps, a request and then a launch, each awaited until
 * its operation reports done. Initialize must run before the first review request, since it
 * supplies the manager that both steps use.
 */
#include "game/services/review/GoogleInAppReview.h"

#include <stdexcept>
#include <utility>

#include "engine/services/Services.h"
#include "engine/task/Awaiters.h"
#include "game/foundation/container/BindingExtensions.h"

namespace qf {

GoogleInAppReview::GoogleInAppReview(std::shared_ptr<ILogger> logger) : _logger(std::move(logger)) {
    if (!_logger) throw std::invalid_argument("logger");
    _logger->SetTag("GoogleInAppReview");
}

void GoogleInAppReview::Initialize() { _reviewManager = engine::services::Services::InAppReview(); }

engine::task::Task<bool> GoogleInAppReview::TryRequestReview() {
    if (!_reviewManager) throw std::logic_error("GoogleInAppReview was not initialised");
    // The manager and logger are copied into the frame, so the steps after a wait do not read the
    // members.
    auto manager = _reviewManager;
    auto logger = _logger;
    auto request = manager->RequestReviewFlow();
    auto requested = engine::task::WaitUntil([request] { return request->IsDone; });
    co_await requested;
    // An error ends the flow with false and a log entry instead of an exception, and the launch is
    // never tried.
    if (request->Error != engine::services::ReviewErrorCode::None) {
        logger->Error("Android in App Review Request Error", engine::services::ToString(request->Error));
        co_return false;
    }
    // The launch needs the result of the finished request, so the two steps cannot overlap.
    auto launch = manager->LaunchReviewFlow(request->Result);
    auto launched = engine::task::WaitUntil([launch] { return launch->IsDone; });
    co_await launched;
    if (launch->Error != engine::services::ReviewErrorCode::None) {
        logger->Error("Android in App Review Launch Error", engine::services::ToString(launch->Error));
        co_return false;
    }
    co_return true;
}

void InAppReviewInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<GoogleInAppReview>(container);
}

}  // namespace qf
