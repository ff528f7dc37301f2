/*
 * Connects the rate-us panel's three buttons to analytics, the review flow and the model. A rate
 * click is tracked and then leads to the in-app review or the store page, depending on the
 * persisted review flag read through the model. Both close buttons are merged into one stream that
 * tracks the kind of answer and starts the asynchronous close, whose last step marks the model's
 * flow complete.
 */
#include "game/services/rateus/RateUsPanelPresenter.h"

#include <stdexcept>
#include <utility>

#include "engine/device/UrlOpener.h"
#include "engine/rx/Merge.h"
#include "engine/rx/Operators.h"
#include "game/foundation/container/BindingExtensions.h"

namespace qf {

RateUsPanelPresenter::RateUsPanelPresenter(std::shared_ptr<engine::di::Container> container,
                                           std::shared_ptr<IDisposer> disposer,
                                           std::shared_ptr<IRateUsModel> model,
                                           std::shared_ptr<IAppConfig> appConfig,
                                           std::shared_ptr<IAnalyticsService> analyticsService)
    : PanelPresenter(container, std::move(disposer)),
      _model(std::move(model)),
      _appConfig(std::move(appConfig)),
      _analyticsService(std::move(analyticsService)) {
    if (!_model || !_appConfig || !_analyticsService)
        throw std::invalid_argument("RateUsPanelPresenter dependencies");
}

void RateUsPanelPresenter::InitializeView() {
    RateUsPanelView& view = View();
    // Checked up front, because the subscriptions below dereference all three pointers.
    if (!view.RateUsButton() || !view.CloseExtraButton() || !view.CloseButton())
        throw std::logic_error("The rate-us panel needs its rate, close and extra close buttons");
    IDisposer& disposer = *Disposer();
    disposer.Add(
        view.RateUsButton()->OnButtonClicked()->Subscribe([this](const engine::rx::Unit&) { RateUs(); }));
    // Each click is mapped to its interaction type before merging, so one handler serves both
    // buttons and still reports which was used.
    auto closes = engine::rx::Merge(
        engine::rx::Select(view.CloseButton()->OnButtonClicked(),
                           [](const engine::rx::Unit&) { return UiInteractionType::Close; }),
        engine::rx::Select(view.CloseExtraButton()->OnButtonClicked(),
                           [](const engine::rx::Unit&) { return UiInteractionType::OneToFourStars; }));
    disposer.Add(closes->Subscribe([this](const UiInteractionType& type) {
        _analyticsService->TrackUiPopupInteraction(KPanelName, type);
        CloseAsync().Forget();
    }));
}

void RateUsPanelPresenter::RateUs() {
    _analyticsService->TrackUiPopupInteraction(KPanelName, UiInteractionType::FiveStars);
    // TryNativeAppReview sets this flag before it waits, so with the flag unset the first click
    // requests the review and a second one opens the store page.
    if (_model->RateUsReviewTriggered()) {
        engine::device::UrlOpener::OpenUrl(_appConfig->GetPlatformStoreUrl());
    } else {
        _model->TryNativeAppReview().Forget();
    }
}

engine::task::Task<> RateUsPanelPresenter::CloseAsync() {
    // Held by the frame, so completing the flow after the wait does not need the presenter.
    auto model = _model;
    auto close = PanelPresenter::CloseAsync();
    co_await close;
    model->SetRateUsComplete(true);
}

void RateUsInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<RateUsModel>(container);
    BindInterfacesAsSingleTo<RateUsPanelPresenter>(container);
}

}  // namespace qf
