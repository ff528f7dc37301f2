/*
 * Routes URL opening, the clipboard and going to the background to SDL while an SdlPlatform lives,
 * then puts the earlier handlers back.
 */
#include "engine/render/SdlPlatform.h"

#include <SDL.h>

#include <string>

#include "engine/device/Console.h"

namespace engine::render {

SdlPlatform::SdlPlatform(SDL_Window* window) {
    _previousUrl = device::UrlOpener::SetHandler([](const std::string& url) {
        device::Console::Info("Open URL: " + url);
        if (SDL_OpenURL(url.c_str()) != 0) {
            device::Console::Error("Cannot open the URL '" + url + "': " + SDL_GetError());
        }
    });
    _previousClipboard = device::Clipboard::SetBackend({
        [] {
            // SDL allocates this text, so it is copied and then freed with SDL_free; null becomes
            // an empty string.
            char* text = SDL_GetClipboardText();
            std::string result = text ? text : "";
            SDL_free(text);
            return result;
        },
        [](const std::string& text) {
            if (SDL_SetClipboardText(text.c_str()) != 0) {
                device::Console::Error(std::string("Cannot set the clipboard: ") + SDL_GetError());
            }
        },
    });
    // Keeps the raw window pointer, so this object must be destroyed before the window.
    _previousBackground = device::AppBackground::SetHandler([window] { SDL_MinimizeWindow(window); });
}

// With nested instances the last made must go first, or stale handlers come back.
SdlPlatform::~SdlPlatform() {
    device::UrlOpener::SetHandler(std::move(_previousUrl));
    device::Clipboard::SetBackend(std::move(_previousClipboard));
    device::AppBackground::SetHandler(std::move(_previousBackground));
}

}  // namespace engine::render
