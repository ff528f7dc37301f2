/*
 * Turns queued events into a per-frame snapshot of pointer, key and scroll state. Enqueue only
 * stores events; Gather, run by the loop through Attach or called directly, clears the one-frame
 * values and feeds each due event to Apply. Position and Held carry over between gathers, so code
 * that reads the state must run after Gather to see the current frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>

#include "engine/device/Screen.h"
#include "engine/loop/FrameLoop.h"

namespace engine::input {

Input::Input() { _pending.reserve(64); }

Input::~Input() {
    // Leaves the pointer alone when another input has become current.
    if (_current == this) _current = nullptr;
}

Input& Input::Current() {
    if (!_current) throw std::logic_error("No input is current");
    return *_current;
}

// Guards nest by remembering the input they replaced, so they must end in reverse order of
// creation.
Input::CurrentGuard::CurrentGuard(Input& input) : _previous(_current) { _current = &input; }
Input::CurrentGuard::~CurrentGuard() { _current = _previous; }

rx::DisposablePtr Input::Attach(loop::FrameLoop& loop) {
    return loop.AddHandler(loop::Phase::Input, InputOrder::Gather, [this] { Gather(); });
}

void Input::Enqueue(const InputEvent& event, int framesLater) {
    if (framesLater < 0) throw std::invalid_argument("framesLater");
    _pending.push_back({event, framesLater});
}

void Input::Gather() {
    _pointer.WentDown = false;
    _pointer.WentUp = false;
    _backPressed = false;
    _debugKeyPressed = false;
    _scroll = {0, 0};

    // Events queued for later frames keep their place; the due ones are applied in queue order.
    std::size_t kept = 0;
    // An event queued with framesLater 2 is counted down by two gathers and applied by the third.
    // Compacting in place works because kept never passes i.
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        Pending& entry = _pending[i];
        if (entry.framesLater == 0) {
            Apply(entry.event);
        } else {
            --entry.framesLater;
            _pending[kept++] = entry;
        }
    }
    _pending.resize(kept);

    // Net movement over the frame, however many moves were applied.
    _pointer.Delta = _pointer.Position - _previousPosition;
    _previousPosition = _pointer.Position;
}

void Input::Apply(const InputEvent& event) {
    switch (event.Kind) {
        case InputEventKind::PointerDown:
            _pointer.Position = event.Position;
            // A repeated press while held moves the pointer but raises no new edge and keeps
            // DownPosition.
            if (!_pointer.Held) {
                _pointer.Held = true;
                _pointer.WentDown = true;
                _pointer.DownPosition = event.Position;
            }
            break;
        case InputEventKind::PointerMove:
            _pointer.Position = event.Position;
            break;
        case InputEventKind::PointerUp:
            _pointer.Position = event.Position;
            if (_pointer.Held) {
                _pointer.Held = false;
                _pointer.WentUp = true;
            }
            break;
        case InputEventKind::Back:
            _backPressed = true;
            break;
        case InputEventKind::DebugKey:
            _debugKeyPressed = true;
            break;
        case InputEventKind::Scroll:
            // Several wheel events in one frame add up.
            _scroll += event.Position;
            break;
    }
}

void Input::Reset() {
    _pending.clear();
    _pointer.WentDown = false;
    _pointer.WentUp = false;
    _pointer.Held = false;
    _pointer.Delta = {0, 0};
    _previousPosition = _pointer.Position;
    _backPressed = false;
    _debugKeyPressed = false;
    _scroll = {0, 0};
}

glm::vec2 Input::PointerPositionBottomLeft() const {
    return ToBottomLeft(_pointer.Position, static_cast<float>(device::Screen::Height()));
}

}  // namespace engine::input
