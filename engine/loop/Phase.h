#pragma once

namespace engine::loop {

// The parts of a frame, in the order they run.
enum class Phase : unsigned char {
    Input,
    FixedUpdate,    // once per fixed physics step, zero or more times a frame
    PhysicsEvents,  // queued trigger and collision events
    Update,
    LateUpdate,
    EndOfFrame,  // deferred destroys, scene requests
    Render,
};

inline constexpr int kPhaseCount = 7;

// Where the loop's own steps sit inside Update and LateUpdate; hooks choose orders around them.
// Equal orders run in registration order.
namespace HandlerOrder {
inline constexpr int Streams = -1000;  // OnUpdate / OnLateUpdate subscribers
inline constexpr int Ticks = 0;        // container ticks and components; the default
inline constexpr int Tasks = 1000;     // coroutine continuations of the phase
inline constexpr int Tweens = 2000;
}  // namespace HandlerOrder

}  // namespace engine::loop
