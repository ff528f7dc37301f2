#pragma once

#include <memory>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/di/Container.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/Handle.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/foundation/container/ViewPool.h"
#include "game/foundation/logging/ILogger.h"
#include "game/gameplay/effects/IEffectPool.h"

namespace qf::detail {

// What the particle and the animation pools share: copies of one effect template in a view pool.
// Play leaves the copy where it is once its effect has finished; callers that want it back use
// Spawn, play it themselves and Despawn it.
template <class T, class TInterface>
class EffectPool : public TInterface, public engine::rx::IDisposable {
  public:
    EffectPool(std::shared_ptr<engine::di::Container> container, engine::scene::Handle<T> effectTemplate,
               std::shared_ptr<ILogger> logger, int initialSize)
        : _viewPool(std::make_shared<ViewPool<T>>(std::move(container), std::move(effectTemplate),
                                                  std::move(logger), initialSize)) {}

    engine::scene::Handle<T> Spawn(const glm::vec3& position) override {
        return _viewPool->Spawn(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
    }

    void Despawn(const engine::scene::Handle<T>& view) override { _viewPool->Despawn(view); }

    engine::task::Task<> Play(const glm::vec3& position) override {
        return Play(position, engine::task::CancellationToken::None());
    }

    engine::task::Task<> Play(const glm::vec3& position,
                              engine::task::CancellationToken cancellationToken) override {
        return PlayAt(position, std::move(cancellationToken));
    }

    void Dispose() override { _viewPool->Dispose(); }

  private:
    engine::task::Task<> PlayAt(glm::vec3 position, engine::task::CancellationToken cancellationToken) {
        engine::scene::Handle<T> view = Spawn(position);
        engine::task::Task<> playing = view->Play(std::move(cancellationToken));
        co_await std::move(playing);
    }

    std::shared_ptr<ViewPool<T>> _viewPool;
};

}  // namespace qf::detail
