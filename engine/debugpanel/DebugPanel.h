#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/debugpanel/DebugOption.h"
#include "engine/debugpanel/OptionContainer.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"

namespace engine::loop {
class FrameLoop;
}

namespace engine::debugpanel {

// The in-game debug options panel of development builds: containers of options register with it
// and it lists their options by category, each category by ascending sort priority (registration
// order among equals). Drawn as a Dear ImGui window over the game, opened and closed by the debug
// key (F1) or the button in the top right corner. Tests press and set options by category and name.
//
// A value shows what its getter returned when the panel opened, when the panel wrote it, or when
// its container announced a change of that name.
class DebugPanel {
  public:
    // Options without a category land here.
    static constexpr const char* DefaultCategory = "Default";

    DebugPanel() = default;
    ~DebugPanel();
    DebugPanel(const DebugPanel&) = delete;
    DebugPanel& operator=(const DebugPanel&) = delete;

    // The process-wide panel: created over the loop (toggled by the debug key, drawn in the loop's
    // ImGui frame) once; later calls return the same panel.
    static std::shared_ptr<DebugPanel> Initialize(loop::FrameLoop& loop);
    // Null before Initialize and after Shutdown.
    static std::shared_ptr<DebugPanel> Instance();
    // Ends the process-wide panel and its loop hooks; containers still registered are let go.
    static void Shutdown();

    // Registering a container twice does nothing.
    void AddContainer(std::shared_ptr<OptionContainer> container);
    void RemoveContainer(const std::shared_ptr<OptionContainer>& container);
    bool HasContainer(const std::shared_ptr<OptionContainer>& container) const;
    std::size_t ContainerCount() const noexcept { return _entries.size(); }

    // Sorted by name.
    std::vector<std::string> Categories() const;
    // Sorted by priority, then by registration.
    std::vector<std::shared_ptr<DebugOption>> OptionsOf(std::string_view category) const;
    // The first option of that name in the category; null when there is none.
    std::shared_ptr<DebugOption> Find(std::string_view category, std::string_view name) const;

    // Runs the button; false when there is no such button.
    bool Press(std::string_view category, std::string_view name);
    // What the panel shows for that value; empty when there is no such value.
    std::optional<OptionValue> Value(std::string_view category, std::string_view name);
    // Writes through the option's setter as the panel's field would; false when there is no such
    // writable value or the value does not fit it.
    bool SetValue(std::string_view category, std::string_view name, const OptionValue& value);

    bool IsOpen() const noexcept { return _open; }
    void Open();
    void Close() { _open = false; }
    void Toggle();

    // Draws the corner button and, when open, the window, into the current ImGui frame.
    void Draw();

  private:
    struct Entry {
        std::shared_ptr<OptionContainer> container;
        rx::DisposablePtr subscription;
    };
    struct Shown {
        OptionValue value;
        // The text field's buffer of a writable string, kept while the player types.
        std::vector<char> edit;
    };

    void Attach(loop::FrameLoop& loop);
    std::string CategoryOf(const DebugOption& option) const;
    const OptionValue& Displayed(const std::shared_ptr<DebugOption>& option);
    void Refresh(const std::shared_ptr<DebugOption>& option);
    void RefreshNamed(const OptionContainer& container, const std::string& name);
    bool WriteAndRefresh(const std::shared_ptr<DebugOption>& option, const OptionValue& value);
    void DrawOption(const std::shared_ptr<DebugOption>& option);

    std::vector<Entry> _entries;
    std::map<const DebugOption*, Shown> _shown;
    rx::CompositeDisposable _hooks;
    bool _open = false;
};

}  // namespace engine::debugpanel
