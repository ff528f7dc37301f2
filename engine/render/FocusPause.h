#pragma once

namespace engine::render {

// Windowed, losing focus or being minimised is the application pause; regaining focus and being
// restored is the resume. Tracks both so that restoring an unfocused window keeps the game paused.
class FocusPause {
  public:
    void SetFocused(bool focused) noexcept { _focused = focused; }
    void SetMinimised(bool minimised) noexcept { _minimised = minimised; }

    bool Focused() const noexcept { return _focused && !_minimised; }
    bool Paused() const noexcept { return !_focused || _minimised; }

  private:
    bool _focused = true;
    bool _minimised = false;
};

}  // namespace engine::render
