/*
 * Holds the joystick's state: two plain flags and three reactive properties that callers see as
 * read-only. Drag calls change the centre and the dragging flag, while Tick alone writes finger
 * position and direction, so those two are as old as the last tick that set them. Bound as both
 * ITouchControlModel and ITickable, one object serves the readers and the tick loop.
 */
#pragma once

#include <memory>
#include <optional>
#include <tuple>

#include <glm/vec2.hpp>

#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/foundation/logging/ILogger.h"
#include "game/gameplay/touchcontrol/ITouchControlModel.h"

namespace qf {

// The finger is the primary pointer of the current input (engine::input::Input::Current()). A
// disabled joystick still follows touches with its base, but steers nothing.
class TouchControlModel final : public ITouchControlModel, public engine::di::ITickable {
  public:
    using Interfaces = std::tuple<ITouchControlModel, engine::di::ITickable>;

    // Throws std::invalid_argument for a null logger.
    explicit TouchControlModel(std::shared_ptr<ILogger> logger);

    engine::rx::ReadOnlyReactiveProperty<glm::vec2> Direction() const override {
        return _normalizedDirection;
    }
    float Strength() const override;
    engine::rx::ReadOnlyReactiveProperty<std::optional<glm::vec2>> Center() const override {
        return _controlCenter;
    }
    engine::rx::ReadOnlyReactiveProperty<glm::vec2> InputLocation() const override { return _inputPosition; }
    bool IsDragging() const override { return _isDragging; }
    bool Enabled() const override { return _isEnabled; }
    // Enabling again does not resume a drag that disabling ended; StartDrag has to be called anew.
    void SetEnabled(bool enabled) override;
    void StartDrag() override;
    void StopDrag() override;

    void Tick() override;

  private:
    static glm::vec2 FingerPosition();

    bool _isEnabled = true;
    bool _isDragging = false;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<engine::rx::ReactiveProperty<std::optional<glm::vec2>>> _controlCenter =
        std::make_shared<engine::rx::ReactiveProperty<std::optional<glm::vec2>>>(std::nullopt);
    // Not reset when a drag ends: the last finger position stays.
    std::shared_ptr<engine::rx::ReactiveProperty<glm::vec2>> _inputPosition =
        std::make_shared<engine::rx::ReactiveProperty<glm::vec2>>(glm::vec2(0));
    std::shared_ptr<engine::rx::ReactiveProperty<glm::vec2>> _normalizedDirection =
        std::make_shared<engine::rx::ReactiveProperty<glm::vec2>>(glm::vec2(0));
};

}  // namespace qf
