#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/rx/Disposable.h"

namespace engine::loop {
class FrameLoop;
}

namespace engine::render {

// What the phone's system would draw over the game: notification toasts along the top and the
// store's rating dialog. Drawn as ImGui windows just before the ImGui frame is rendered, so the
// dialog takes the pointer like the debug panel does.
class SystemOverlay {
  public:
    static constexpr float ToastSeconds = 4.0f;

    SystemOverlay() = default;
    SystemOverlay(const SystemOverlay&) = delete;
    SystemOverlay& operator=(const SystemOverlay&) = delete;

    // Draws in that loop's render phase until Detach (or destruction).
    void Attach(loop::FrameLoop& loop);
    void Detach();

    void ShowToast(std::string title, std::string text);
    // `closed` hears the stars chosen (1 to 5) or 0 for "Not now"; a second dialog replaces the
    // first, which closes with 0.
    void ShowRatingDialog(std::string title, std::function<void(int stars)> closed);

    std::size_t ToastCount() const { return _toasts.size(); }
    bool HasDialog() const { return _dialog.has_value(); }
    void CloseDialog(int stars);

  private:
    struct Toast {
        std::string Title;
        std::string Text;
        std::chrono::steady_clock::time_point Until;
    };
    struct Dialog {
        std::string Title;
        std::function<void(int)> Closed;
        int Stars = 5;
    };

    void Draw();

    std::deque<Toast> _toasts;
    std::optional<Dialog> _dialog;
    rx::DisposablePtr _hook;
};

}  // namespace engine::render
