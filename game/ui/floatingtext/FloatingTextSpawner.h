#pragma once

#include <memory>
#include <string>
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/task/Task.h"
#include "game/foundation/Color.h"
#include "game/foundation/container/IViewPool.h"
#include "game/ui/floatingtext/FloatingTextView.h"
#include "game/ui/floatingtext/IFloatingTextSpawner.h"

namespace qf {

// Takes a view from the pool at the position, shows the text and gives the view back when its
// animation ends. Several texts run at once, each on its own view.
class FloatingTextSpawner final : public IFloatingTextSpawner {
  public:
    using Interfaces = std::tuple<IFloatingTextSpawner>;

    explicit FloatingTextSpawner(std::shared_ptr<IViewPool<FloatingTextView>> floatTextViewPool);

    void Spawn(const glm::vec3& position, const std::string& text, const Color& color) override;

  private:
    static engine::task::Task<> ShowAndReturn(std::shared_ptr<IViewPool<FloatingTextView>> pool,
                                              glm::vec3 position, std::string text, Color color);

    std::shared_ptr<IViewPool<FloatingTextView>> _floatTextViewPool;
};

}  // namespace qf
