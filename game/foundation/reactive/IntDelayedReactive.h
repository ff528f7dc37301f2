#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/foundation/container/CustomFactory.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/reactive/IIntDelayedReactive.h"
#include "game/foundation/reactive/IIntDelayedReactiveFactory.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/startup/ISceneManagementService.h"

namespace qf {

// Lets a HUD counter count up or down in steps while an animation runs: the delayed amount
// moves only when stepped, never past the real value, and catches up on every scene
// initialisation. Must be owned by a std::shared_ptr (its subscription refers to it weakly).
class IntDelayedReactive : public IIntDelayedReactive,
                           public std::enable_shared_from_this<IntDelayedReactive> {
  public:
    class Factory;

    IntDelayedReactive(engine::rx::ReadOnlyReactiveProperty<int> reactiveProperty,
                       std::shared_ptr<IDisposer> disposer, const std::shared_ptr<ILogger>& logger,
                       std::shared_ptr<ISceneManagementService> sceneManagementService,
                       const std::string& tag);

    // The post-construction step; the factory calls it right after building the object.
    void Initialize();

    engine::rx::ReadOnlyReactiveProperty<int> DelayedAmount() const override { return _delayedAmount; }
    engine::rx::ReadOnlyReactiveProperty<int> Amount() const override { return _reactiveProperty; }
    void Update() override;
    void AddAmount(int amount) override;
    void SubtractAmount(int amount) override;

    // Stops the catching up on scene initialisation.
    void DisableAutoUpdate() { _autoUpdate = false; }

  private:
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<ILogger> _logger;
    engine::rx::ReadOnlyReactiveProperty<int> _reactiveProperty;
    std::shared_ptr<ISceneManagementService> _sceneManagementService;
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _delayedAmount;
    bool _autoUpdate = true;
};

class IntDelayedReactive::Factory
    : public CustomFactory<engine::rx::ReadOnlyReactiveProperty<int>, std::string, IIntDelayedReactive,
                           IntDelayedReactive>,
      public IIntDelayedReactiveFactory {
  public:
    using Interfaces = std::tuple<IIntDelayedReactiveFactory>;
    using CustomFactory::CustomFactory;

  protected:
    void OnCreated(IntDelayedReactive& created) override { created.Initialize(); }
};

}  // namespace qf
