#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputEvent.h"
#include "engine/rx/Disposable.h"

namespace engine::loop {
class FrameLoop;
}

namespace engine::input {

// Where input hooks sit in the loop's Input phase: the window drains the system queue first, then
// the events are applied, then the rest of the phase (default order 0) reads the new state.
namespace InputOrder {
inline constexpr int Pump = -2000;
inline constexpr int Gather = -1000;
}  // namespace InputOrder

// The primary pointer (the mouse's left button or the first finger) as of this frame.
struct PointerState {
    glm::vec2 Position{0, 0};  // window pixels, origin top left
    glm::vec2 Delta{0, 0};     // since the previous frame
    glm::vec2 DownPosition{0, 0};
    bool WentDown = false;  // pressed during this frame
    bool WentUp = false;    // released during this frame
    bool Held = false;      // pressed at the end of this frame
};

// Pointer, back-key and debug-key state, updated once a frame from queued events: the window's events when
// windowed, a script's when headless. A press and release in the same frame report both edges.
class Input {
  public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The input the engine's own modules read. Throws std::logic_error if none is installed.
    static Input& Current();
    static bool HasCurrent() noexcept { return _current != nullptr; }
    class CurrentGuard {
      public:
        explicit CurrentGuard(Input& input);
        ~CurrentGuard();
        CurrentGuard(const CurrentGuard&) = delete;
        CurrentGuard& operator=(const CurrentGuard&) = delete;

      private:
        Input* _previous;
    };

    // Applies the due events in the loop's Input phase. Dispose the result to detach.
    rx::DisposablePtr Attach(loop::FrameLoop& loop);

    // Queues an event for the frame `framesLater` frames from the next gather (0: the next one).
    void Enqueue(const InputEvent& event, int framesLater = 0);
    // Starts a frame: clears the edges and applies the due events.
    void Gather();
    // Drops pending events and lets go of the pointer.
    void Reset();

    const PointerState& Pointer() const noexcept { return _pointer; }
    // The pointer position with the origin at the bottom left of a screen `screenHeight` tall.
    static glm::vec2 ToBottomLeft(glm::vec2 topLeft, float screenHeight) {
        return {topLeft.x, screenHeight - topLeft.y};
    }
    // Against the device screen's height.
    glm::vec2 PointerPositionBottomLeft() const;

    bool BackPressed() const noexcept { return _backPressed; }
    bool DebugKeyPressed() const noexcept { return _debugKeyPressed; }
    glm::vec2 ScrollDelta() const noexcept { return _scroll; }
    std::size_t PendingCount() const noexcept { return _pending.size(); }

  private:
    struct Pending {
        InputEvent event;
        int framesLater;
    };

    void Apply(const InputEvent& event);

    static inline Input* _current = nullptr;

    std::vector<Pending> _pending;
    PointerState _pointer;
    glm::vec2 _previousPosition{0, 0};
    glm::vec2 _scroll{0, 0};
    bool _backPressed = false;
    bool _debugKeyPressed = false;
};

}  // namespace engine::input
