/*
 * Shows each text in its own detached coroutine, which borrows a view from the pool, waits for its
 * animation and returns it.
 */
#include "game/ui/floatingtext/FloatingTextSpawner.h"

#include <stdexcept>
#include <utility>

#include <glm/gtc/quaternion.hpp>

namespace qf {

FloatingTextSpawner::FloatingTextSpawner(std::shared_ptr<IViewPool<FloatingTextView>> floatTextViewPool)
    : _floatTextViewPool(std::move(floatTextViewPool)) {
    if (!_floatTextViewPool) throw std::invalid_argument("floatTextViewPool");
}

void FloatingTextSpawner::Spawn(const glm::vec3& position, const std::string& text, const Color& color) {
    ShowAndReturn(_floatTextViewPool, position, text, color).Forget();
}

// Static, with its parameters taken by value, because the coroutine outlives the Spawn call:
// references to the caller's text or position would dangle after the first wait, and the pool
// pointer keeps the pool alive without the spawner.
engine::task::Task<> FloatingTextSpawner::ShowAndReturn(std::shared_ptr<IViewPool<FloatingTextView>> pool,
                                                        glm::vec3 position, std::string text, Color color) {
    const engine::scene::Handle<FloatingTextView> view =
        pool->Spawn(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
    if (!view) co_return;
    engine::task::Task<> shown = view->Show(text, color);
    co_await std::move(shown);
    pool->Despawn(view);
}

}  // namespace qf
