#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::device {

// Opens links in the system's browser, mail or store app. The windowed build installs a real
// handler; the default one only logs the link and remembers it, which is what headless runs and
// tests need.
class UrlOpener {
  public:
    using Handler = std::function<void(const std::string& url)>;

    // Hands the link to the handler; false (and an error on the Console) when the scheme is not
    // http, https, mailto or market, or the text cannot be a link.
    static bool OpenUrl(std::string_view url);
    static bool IsAllowed(std::string_view url);

    // An empty handler puts the default one back. Returns the previous handler (empty for the default).
    static Handler SetHandler(Handler handler);

    // The link the default handler opened last.
    static std::optional<std::string> LastUrl();
    static void ClearLastUrl();
};

}  // namespace engine::device
