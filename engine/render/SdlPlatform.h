#pragma once

#include "engine/device/AppBackground.h"
#include "engine/device/Clipboard.h"
#include "engine/device/UrlOpener.h"

struct SDL_Window;

namespace engine::render {

// Points the device facilities at the window system while it lives: links open in the desktop's
// browser, the clipboard is the system's, moving to the background minimises the window. The
// previous handlers come back on destruction.
class SdlPlatform {
  public:
    explicit SdlPlatform(SDL_Window* window);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

  private:
    device::UrlOpener::Handler _previousUrl;
    device::Clipboard::Backend _previousClipboard;
    device::AppBackground::Handler _previousBackground;
};

}  // namespace engine::render
