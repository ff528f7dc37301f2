/*
 * Runs the rate-us flow as a coroutine that ends in one of two ways. While the persisted panel
 * flag is unset it opens the panel and waits for it to open, then to close; once the flag is set
 * it requests the in-app review instead. The constructor's subscriptions turn the panel service's
 * events into fields of a shared state block, and the waits watch those fields together with the
 * disposer's cancellation token.
 */
#include "game/services/rateus/RateUsModel.h"

#include <stdexcept>
#include <typeindex>
#include <utility>

#include "engine/task/Awaiters.h"
#include "game/services/rateus/RateUsPanelView.h"

namespace qf {

RateUsModel::RateUsModel(std::shared_ptr<IInAppReviewService> inAppReviewService,
                         std::shared_ptr<IFlagsPersistence> flags,
                         std::shared_ptr<IPanelManagementService> panelManagementService,
                         std::shared_ptr<IDisposer> disposer)
    : _inAppReviewService(std::move(inAppReviewService)),
      _flags(std::move(flags)),
      _panelManagementService(std::move(panelManagementService)),
      _disposer(std::move(disposer)) {
    if (!_inAppReviewService || !_flags || !_panelManagementService || !_disposer)
        throw std::invalid_argument("RateUsModel dependencies");
    const std::type_index panel(typeid(RateUsPanelView));
    _disposer->Add(
        _panelManagementService->OnOpened()->Subscribe([state = _state, panel](const std::type_index& type) {
            if (type == panel) state->opened = true;
        }));
    // A panel closed by other means than its own buttons (the back key, closing all panels)
    // still ends the flow.
    _disposer->Add(
        _panelManagementService->OnClosed()->Subscribe([state = _state, panel](const std::type_index& type) {
            // A close counts only after an open was seen, so a stray close event cannot complete
            // the flow.
            if (type == panel && state->opened) state->complete = true;
        }));
}

engine::task::Task<> RateUsModel::TryNativeAppReview() {
    // Counted before the review runs, so a failed one counts too.
    _flags->SetRateUsReviewTriggered(true);
    auto review = _inAppReviewService->TryRequestReview();
    co_await review;
}

engine::task::Task<> RateUsModel::ShowRateUsPanel() {
    // Copies live in the coroutine frame, so the code after each wait in the panel branch does not
    // touch the model.
    auto state = _state;
    auto flags = _flags;
    const auto token = _disposer->CancellationToken();
    if (!flags->RateUsTriggered()) {
        // Cleared before Open, so an open event raised during that call is not lost.
        state->opened = false;
        _panelManagementService->Open<RateUsPanelView>();
        auto opened = engine::task::WaitUntil(
            [state, token] { return state->opened || token.IsCancellationRequested(); });
        co_await opened;
        if (token.IsCancellationRequested()) co_return;
        // Stored only once the panel was seen open; cancelled earlier, the next run shows the
        // panel again.
        flags->SetRateUsTriggered(true);
        auto closed = engine::task::WaitUntil(
            [state, token] { return state->complete || token.IsCancellationRequested(); });
        co_await closed;
        if (token.IsCancellationRequested()) co_return;
    } else {
        auto review = TryNativeAppReview();
        co_await review;
    }
    state->complete = true;
}

}  // namespace qf
