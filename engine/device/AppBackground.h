#pragma once

#include <functional>

namespace engine::device {

// Sends the app to the background, as the back key does on a phone. The windowed build minimises
// the window; a headless run pauses its frame loop. Without a handler the request is only counted
// and logged.
class AppBackground {
  public:
    using Handler = std::function<void()>;

    static void MoveToBackground();

    // An empty handler puts the default one back. Returns the previous handler (empty for the default).
    static Handler SetHandler(Handler handler);

    // How often the default handler was asked, for tests.
    static int DefaultRequestCount();
    static void ResetDefaultRequestCount();
};

}  // namespace engine::device
