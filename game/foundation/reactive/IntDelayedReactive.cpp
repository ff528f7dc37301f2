/*
 * Holds a second reactive int beside the real one and moves it by explicit steps. A step that
 * crosses the real value ends in Update, which copies that value. Initialize adds a copy on scene
 * initialisation; the disposer holds both the subscription and the delayed property.
 */
#include "game/foundation/reactive/IntDelayedReactive.h"

#include <stdexcept>
#include <utility>

#include "engine/rx/Operators.h"

namespace qf {

IntDelayedReactive::IntDelayedReactive(engine::rx::ReadOnlyReactiveProperty<int> reactiveProperty,
                                       std::shared_ptr<IDisposer> disposer,
                                       const std::shared_ptr<ILogger>& logger,
                                       std::shared_ptr<ISceneManagementService> sceneManagementService,
                                       const std::string& tag)
    : _disposer(std::move(disposer)),
      _reactiveProperty(std::move(reactiveProperty)),
      _sceneManagementService(std::move(sceneManagementService)) {
    if (!_reactiveProperty) throw std::invalid_argument("reactiveProperty");
    if (!_disposer) throw std::invalid_argument("disposer");
    if (!logger) throw std::invalid_argument("logger");
    if (!_sceneManagementService) throw std::invalid_argument("sceneManagementService");
    _logger = logger->SetTag("IntDelayedReactive " + tag);
    _logger->SetIsEnabled(false);
    // Starts level with the real value, so the first reader sees no lag.
    _delayedAmount = std::make_shared<engine::rx::ReactiveProperty<int>>(_reactiveProperty->Value());
    _disposer->Add(_delayedAmount);
}

void IntDelayedReactive::Initialize() {
    // A weak pointer can't be taken in the constructor, where no shared_ptr owns the object yet;
    // hence this separate step. Capturing it weakly keeps the subscription from prolonging the
    // object's life.
    std::weak_ptr<IntDelayedReactive> weak = weak_from_this();
    auto autoUpdating =
        engine::rx::Where(_sceneManagementService->OnSceneInitialized(), [weak](const engine::rx::Unit&) {
            auto self = weak.lock();
            // Read at each event, so DisableAutoUpdate also works after subscribing.
            return self && self->_autoUpdate;
        });
    _disposer->Add(autoUpdating->Subscribe([weak](const engine::rx::Unit&) {
        if (auto self = weak.lock()) self->Update();
    }));
    // Picks up a change made between construction and this call.
    Update();
}

void IntDelayedReactive::Update() { _delayedAmount->Set(_reactiveProperty->Value()); }

// With a real value of 10 and a delayed 7, adding 2 gives 9; adding 2 more gives 11, which Update
// brings back to 10. If the delayed value is already above the real one, adding a positive amount
// jumps straight to the real value.
void IntDelayedReactive::AddAmount(int amount) {
    _delayedAmount->Set(_delayedAmount->Value() + amount);
    if (_delayedAmount->Value() > _reactiveProperty->Value()) Update();
}

// The mirror case: real 3, delayed 10, subtracting 8 gives 2, which Update lifts to 3.
void IntDelayedReactive::SubtractAmount(int amount) {
    _delayedAmount->Set(_delayedAmount->Value() - amount);
    if (_delayedAmount->Value() < _reactiveProperty->Value()) Update();
}

}  // namespace qf
