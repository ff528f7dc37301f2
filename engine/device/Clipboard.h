#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::device {

// The system clipboard. The windowed build installs the window system's clipboard; the default
// keeps the text inside the process, which is what headless runs and tests need.
class Clipboard {
  public:
    struct Backend {
        std::function<std::string()> Get;
        std::function<void(const std::string&)> Set;

        explicit operator bool() const { return Get && Set; }
    };

    static std::string GetText();
    static void SetText(std::string_view text);

    // A backend without both functions puts the in-process one back. Returns the previous backend
    // (empty for the in-process one).
    static Backend SetBackend(Backend backend);
};

}  // namespace engine::device
