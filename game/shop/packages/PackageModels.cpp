/*
 * Builds the offer models and runs the life of a progression offer. Setup picks up the saved
 * state: an undiscovered offer waits for the unlock and then starts, a running one resumes its
 * countdown, and a finished one stays disabled. Starting saves the start time and opens the
 * offer's panel, and expiry disables the offer and saves it as finished. The _enabled flag set
 * along the way feeds the availability computed by the base class.
 */
#include "game/shop/packages/PackageModels.h"

#include <algorithm>

#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/shop/panels/ShopPanelViews.h"
#include "game/ui/panels/IPanelManagementService.h"

namespace qf {

namespace {

// Turns the general definition into the bundle type before the base constructor sees it. A null
// pointer and a definition of another kind both make the cast yield null, so both end in the same
// exception.
std::shared_ptr<const BundleOfferDefinitionData> AsBundle(
    std::shared_ptr<const IapDefinitionData> definition) {
    auto bundle = std::dynamic_pointer_cast<const BundleOfferDefinitionData>(std::move(definition));
    if (!bundle) throw std::invalid_argument("A bundle package model needs a bundle offer's definition");
    return bundle;
}

}  // namespace

BundleIapPackageModel::BundleIapPackageModel(std::shared_ptr<const IapDefinitionData> definition,
                                             std::shared_ptr<IDisposer> disposer,
                                             std::shared_ptr<IIapOfferUnlockModel> unlockModel,
                                             std::shared_ptr<IIapPersistence> iapPersistence,
                                             std::shared_ptr<IStorePurchaseService> storePurchaseService)
    : IapPackageModel(AsBundle(std::move(definition)), std::move(disposer), std::move(iapPersistence),
                      std::move(storePurchaseService)),
      _unlockModel(std::move(unlockModel)) {
    // The base constructor has already checked the other arguments by now.
    if (!_unlockModel) throw std::invalid_argument("unlockModel");
}

GenericOfferModel::GenericOfferModel(std::shared_ptr<const IapDefinitionData> definition,
                                     std::shared_ptr<IDisposer> disposer,
                                     std::shared_ptr<IIapOfferUnlockModel> unlockModel,
                                     std::shared_ptr<IIapPersistence> iapPersistence,
                                     std::shared_ptr<IStorePurchaseService> storePurchaseService)
    : IapPackageModel(std::move(definition), std::move(disposer), std::move(iapPersistence),
                      std::move(storePurchaseService)),
      _unlockModel(std::move(unlockModel)) {
    if (!_unlockModel) throw std::invalid_argument("unlockModel");
}

ProgressionOfferModel::ProgressionOfferModel(std::shared_ptr<const ProgressionOfferDefinitionData> definition,
                                             std::shared_ptr<IIapOfferUnlockModel> unlockModel,
                                             std::shared_ptr<IProgressionOfferPersistence> persistence,
                                             std::shared_ptr<ITimeProvider> timeProvider,
                                             std::shared_ptr<ICountdownTimerFactory> countdownTimerFactory,
                                             std::shared_ptr<IPanelManagementService> panelManagementService,
                                             std::shared_ptr<ILogger> logger,
                                             std::shared_ptr<IDisposer> disposer,
                                             std::shared_ptr<IIapPersistence> iapPersistence,
                                             std::shared_ptr<IStorePurchaseService> storePurchaseService)
    : IapPackageModel(std::move(definition), disposer, std::move(iapPersistence),
                      std::move(storePurchaseService)),
      _unlockModel(std::move(unlockModel)),
      _persistence(std::move(persistence)),
      _timeProvider(std::move(timeProvider)),
      _panelManagementService(std::move(panelManagementService)),
      _logger(logger ? logger->SetTag("ProgressOffer") : nullptr),
      _enabledView(engine::rx::ToReadOnly(_enabled)) {
    // A null disposer is not tested here because the base constructor has already thrown for it. A
    // null logger does show up, since _logger is then null too.
    if (!_unlockModel || !_persistence || !_timeProvider || !countdownTimerFactory ||
        !_panelManagementService || !_logger)
        throw std::invalid_argument("ProgressionOfferModel: a dependency is missing");
    // The base was given a copy of disposer rather than a moved pointer because it is still needed
    // here and for the subscription below.
    _timer = countdownTimerFactory->Create(TimeType::Real, disposer);
    // Subscribed before any countdown is started, so an expiry cannot come before its handler is
    // in place.
    AddTo(_timer->OnExpire()->Subscribe([this](const engine::rx::Unit&) { OnTimerExpired(); }), *disposer);
}

// Called at the end of SetupInternal, when the derived properties already follow _enabled.
void ProgressionOfferModel::Setup() {
    switch (_persistence->GetState(Definition().Id())) {
        case ProgressionOfferState::InProgress:
            ContinueTimer();
            break;
        // _enabled keeps its initial false, so a finished offer is unavailable without further
        // work.
        case ProgressionOfferState::Finished:
            break;
        case ProgressionOfferState::Undiscovered:
            // First ends the wait after one unlock, so a later change of the property does not
            // start the offer again.
            AddTo(engine::rx::First(IfTrue(_unlockModel->AreOffersUnlocked()))->Subscribe([this](bool) {
                StartTimer();
            }),
                  Disposer());
            break;
    }
}

void ProgressionOfferModel::ContinueTimer() {
    // Set before the timer starts, so that an expiry raised during the start still has the last
    // word and leaves the flag false.
    _enabled->Set(true);
    // Counted from the saved start, so time spent outside the game uses up the offer. With a start
    // at 10:00 and the clock at 16:00, 18 hours remain, or 64800 seconds. If the clock reads 08:00
    // on the starting day, the difference is 26 hours and the minimum cuts it to 24.
    const auto end = _persistence->GetStartTime(Definition().Id()) + Duration();
    // A device clock set back cannot stretch the offer beyond its one day.
    const double seconds =
        std::min((end - _timeProvider->UtcNow()).TotalSeconds(), Duration().TotalSeconds());
    _timer->StartFromNow(seconds);
}

void ProgressionOfferModel::StartTimer() {
    // Must come first, because ContinueTimer reads the start time back from the persistence.
    _persistence->StartFromNow(Definition().Id());
    ContinueTimer();
    // Opened on a fresh start only; resuming a saved offer goes straight to ContinueTimer and
    // shows no panel.
    _panelManagementService->Open<ProgressionOfferPanelView>();
}

void ProgressionOfferModel::OnTimerExpired() {
    _enabled->Set(false);
    // Saved so that the next Setup takes the Finished branch instead of resuming.
    _persistence->SetFinished(Definition().Id());
}

}  // namespace qf
