/*
 * Gathers the options of registered containers into one ImGui window and keeps a cache, _shown, of
 * the values on display. Two handlers on the frame loop drive it: one toggles the window on the
 * debug key, the other draws. Reads go through Displayed, which calls an option's getter only when
 * the cache has no entry. Writes go through WriteAndRefresh, and a container's property change
 * refreshes the entries with that name. Opening the panel empties the cache.
 */
#include "engine/debugpanel/DebugPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/RenderRuntime.h"

namespace engine::debugpanel {

namespace {

// Returned by reference so that Initialize can fill the pointer and Shutdown can empty it.
std::shared_ptr<DebugPanel>& Shared() {
    static std::shared_ptr<DebugPanel> panel;
    return panel;
}

// ImGui reads "##" in a label as the start of its id; option names are shown as they are.
std::string Label(std::string_view text) {
    std::string label(text);
    // The search resumes at the second # of the pair just split, so longer runs come apart too:
    // a###b becomes a# ##b and then a# # #b.
    for (std::size_t at = label.find("##"); at != std::string::npos; at = label.find("##", at + 2))
        label.insert(at + 1, " ");
    return label;
}

constexpr float kMargin = 8;
constexpr float kTop = 48;
// Size of a string's edit buffer in bytes, with the closing zero included.
constexpr std::size_t kEditCapacity = 1024;

}  // namespace

// The loop handlers and the container subscriptions capture this as a raw pointer, so they have to
// be released with the panel.
DebugPanel::~DebugPanel() {
    _hooks.Dispose();
    for (Entry& entry : _entries) entry.subscription->Dispose();
}

// Once a panel exists, further calls return it and leave their loop argument unused, until
// Shutdown empties the shared pointer.
std::shared_ptr<DebugPanel> DebugPanel::Initialize(loop::FrameLoop& loop) {
    std::shared_ptr<DebugPanel>& panel = Shared();
    if (!panel) {
        panel = std::make_shared<DebugPanel>();
        panel->Attach(loop);
    }
    return panel;
}

std::shared_ptr<DebugPanel> DebugPanel::Instance() { return Shared(); }

void DebugPanel::Shutdown() {
    // The shared pointer is emptied first, so Instance gives null from here on. A caller may still
    // own the panel, so its hooks are cleared explicitly rather than left to the destructor.
    std::shared_ptr<DebugPanel> panel = std::exchange(Shared(), nullptr);
    if (panel) panel->_hooks.Clear();
}

void DebugPanel::Attach(loop::FrameLoop& loop) {
    _hooks.Add(loop.AddHandler(loop::Phase::Input, [this] {
        if (input::Input::HasCurrent() && input::Input::Current().DebugKeyPressed()) Toggle();
    }));
    // Over the game's UI, before the ImGui frame ends.
    _hooks.Add(loop.AddHandler(loop::Phase::Render, render::RenderOrder::Gui - 1, [this] {
        // Draw issues ImGui calls, which are valid only between the start and the end of an ImGui
        // frame.
        const render::ImGuiLayer* layer = render::ImGuiLayer::Current();
        if (layer && layer->InFrame()) Draw();
    }));
}

void DebugPanel::AddContainer(std::shared_ptr<OptionContainer> container) {
    if (!container) throw std::invalid_argument("container");
    // A second entry for the same container would list its options twice.
    if (HasContainer(container)) return;
    // The handler holds the container weakly, so the subscription does not itself keep it alive.
    std::weak_ptr<OptionContainer> weak = container;
    rx::DisposablePtr subscription =
        container->OnPropertyChanged()->Subscribe([this, weak](const std::string& name) {
            if (auto alive = weak.lock()) RefreshNamed(*alive, name);
        });
    _entries.push_back({std::move(container), std::move(subscription)});
}

void DebugPanel::RemoveContainer(const std::shared_ptr<OptionContainer>& container) {
    auto found = std::find_if(_entries.begin(), _entries.end(),
                              [&](const Entry& entry) { return entry.container == container; });
    if (found == _entries.end()) return;
    found->subscription->Dispose();
    // _shown is keyed by the option's address, which a later option could get again. The entries
    // go before the container does, while its options can still be listed.
    for (const auto& option : found->container->Options()) _shown.erase(option.get());
    _entries.erase(found);
}

bool DebugPanel::HasContainer(const std::shared_ptr<OptionContainer>& container) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& entry) { return entry.container == container; });
}

std::string DebugPanel::CategoryOf(const DebugOption& option) const {
    return option.Category().empty() ? std::string(DefaultCategory) : option.Category();
}

// The set gives each category once, in alphabetical order by byte value.
std::vector<std::string> DebugPanel::Categories() const {
    std::set<std::string> names;
    for (const Entry& entry : _entries)
        for (const auto& option : entry.container->Options()) names.insert(CategoryOf(*option));
    return {names.begin(), names.end()};
}

std::vector<std::shared_ptr<DebugOption>> DebugPanel::OptionsOf(std::string_view category) const {
    std::vector<std::shared_ptr<DebugOption>> options;
    for (const Entry& entry : _entries)
        for (const auto& option : entry.container->Options())
            if (CategoryOf(*option) == category) options.push_back(option);
    // Stable, so equal priorities keep the order of containers and of options within them:
    // priorities 5, 0, 5 come out as 0, the first 5, the second 5.
    std::stable_sort(options.begin(), options.end(), [](const auto& left, const auto& right) {
        return left->SortPriority() < right->SortPriority();
    });
    return options;
}

// When names repeat within a category, the option with the lowest sort priority wins, then the one
// added first.
std::shared_ptr<DebugOption> DebugPanel::Find(std::string_view category, std::string_view name) const {
    for (const auto& option : OptionsOf(category))
        if (option->Name() == name) return option;
    return nullptr;
}

bool DebugPanel::Press(std::string_view category, std::string_view name) {
    std::shared_ptr<DebugOption> option = Find(category, name);
    if (!option || option->Kind() != OptionKind::Button) return false;
    option->Invoke();
    return true;
}

// Gives the value as the panel shows it, from the cache if it is there. A change made behind the
// option's back appears only after a refresh or the next Open.
std::optional<OptionValue> DebugPanel::Value(std::string_view category, std::string_view name) {
    std::shared_ptr<DebugOption> option = Find(category, name);
    if (!option || option->Kind() != OptionKind::Value) return std::nullopt;
    return Displayed(option);
}

bool DebugPanel::SetValue(std::string_view category, std::string_view name, const OptionValue& value) {
    std::shared_ptr<DebugOption> option = Find(category, name);
    if (!option) return false;
    return WriteAndRefresh(option, value);
}

void DebugPanel::Open() {
    // What the values show is read fresh at every opening.
    _shown.clear();
    _open = true;
}

void DebugPanel::Toggle() {
    if (_open) {
        Close();
    } else {
        Open();
    }
}

// The reference points into _shown, so a later refresh of the same option changes what it refers
// to.
const OptionValue& DebugPanel::Displayed(const std::shared_ptr<DebugOption>& option) {
    auto found = _shown.find(option.get());
    if (found == _shown.end()) {
        Refresh(option);
        found = _shown.find(option.get());
    }
    return found->second.value;
}

void DebugPanel::Refresh(const std::shared_ptr<DebugOption>& option) {
    Shown& shown = _shown[option.get()];
    shown.value = option->Read();
    if (const auto* text = std::get_if<std::string>(&shown.value)) {
        // The buffer is zeroed and at most 1023 bytes are copied, so the text handed to ImGui
        // always ends in a zero; anything longer is cut.
        shown.edit.assign(kEditCapacity, '\0');
        std::memcpy(shown.edit.data(), text->data(), std::min(text->size(), kEditCapacity - 1));
    }
}

void DebugPanel::RefreshNamed(const OptionContainer& container, const std::string& name) {
    // Buttons are skipped because Read throws for them. Several values may share the name, and
    // each is read again.
    for (const auto& option : container.Options())
        if (option->Kind() == OptionKind::Value && option->Name() == name) Refresh(option);
}

bool DebugPanel::WriteAndRefresh(const std::shared_ptr<DebugOption>& option, const OptionValue& value) {
    if (!option->Write(value)) return false;
    // Reads back through the getter instead of storing the argument: if a setter limits 150 to
    // 100, the panel shows 100.
    Refresh(option);
    return true;
}

void DebugPanel::Draw() {
    const ImGuiIO& io = ImGui::GetIO();
    constexpr ImGuiWindowFlags cornerFlags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    // Bottom left: the top corners hold the HUD's widgets and the settings and pause buttons.
    ImGui::SetNextWindowPos(ImVec2(kMargin, io.DisplaySize.y - kMargin), ImGuiCond_Always, ImVec2(0, 1));
    ImGui::SetNextWindowBgAlpha(0.6f);
    if (ImGui::Begin("##QfDebugCorner", nullptr, cornerFlags)) {
        if (ImGui::Button(_open ? "Close debug" : "Debug")) Toggle();
    }
    // ImGui wants End for each Begin, even when Begin returns false.
    ImGui::End();
    if (!_open) return;

    // Clear of the corner button, which stays reachable while the window is open.
    ImGui::SetNextWindowPos(ImVec2(kMargin, kTop), ImGuiCond_FirstUseEver);
    // Only a starting size, which the user may change. A display of 1280 by 720 gives 520 by 432;
    // one 400 wide gives a width of 384.
    ImGui::SetNextWindowSize(
        ImVec2(std::min(520.0f, io.DisplaySize.x - 2 * kMargin), io.DisplaySize.y * 0.6f),
        ImGuiCond_FirstUseEver);
    bool keepOpen = true;
    if (ImGui::Begin("Debug options###QfDebugOptions", &keepOpen, ImGuiWindowFlags_NoSavedSettings)) {
        for (const std::string& category : Categories()) {
            ImGui::PushID(category.c_str());
            if (ImGui::CollapsingHeader(Label(category).c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                // A snapshot: a button may add or remove options of its own container.
                for (const auto& option : OptionsOf(category)) {
                    // The address serves as id, so two options with the same name in one category
                    // stay separate widgets.
                    ImGui::PushID(option.get());
                    DrawOption(option);
                    ImGui::PopID();
                }
            }
            ImGui::PopID();
        }
    }
    ImGui::End();
    // ImGui clears keepOpen when the window's close button is clicked.
    if (!keepOpen) Close();
}

void DebugPanel::DrawOption(const std::shared_ptr<DebugOption>& option) {
    const std::string label = Label(option->Name());
    if (option->Kind() == OptionKind::Button) {
        if (ImGui::Button(label.c_str(), ImVec2(-1, 0))) option->Invoke();
        return;
    }
    // A copy, since WriteAndRefresh replaces the cached value while the code below still uses this
    // one.
    const OptionValue value = Displayed(option);
    if (option->IsReadOnly()) {
        ImGui::TextUnformatted(label.c_str());
        ImGui::SameLine();
        // The value is passed as an argument, so a percent sign in it is not read as a format.
        ImGui::TextDisabled("%s", FormatValue(*option, value).c_str());
        return;
    }
    switch (option->Type()) {
        case ValueType::Bool: {
            bool flag = std::get<bool>(value);
            // The editors work on a local copy and write only when ImGui reports an edit. After a
            // refused write the next frame shows the cached value again.
            if (ImGui::Checkbox(label.c_str(), &flag)) WriteAndRefresh(option, flag);
            break;
        }
        case ValueType::Int: {
            int number = std::get<int>(value);
            if (ImGui::InputInt(label.c_str(), &number)) WriteAndRefresh(option, number);
            break;
        }
        case ValueType::Float: {
            float real = std::get<float>(value);
            if (ImGui::InputFloat(label.c_str(), &real, 0.1f, 1.0f, "%.3f")) WriteAndRefresh(option, real);
            break;
        }
        case ValueType::String: {
            // Half-typed text has to last from frame to frame, so it lives in the cache entry that
            // Displayed has just ensured. It reaches the setter only on Enter, and a refresh in
            // the meantime overwrites it.
            std::vector<char>& buffer = _shown[option.get()].edit;
            if (ImGui::InputText(label.c_str(), buffer.data(), buffer.size(),
                                 ImGuiInputTextFlags_EnterReturnsTrue))
                WriteAndRefresh(option, std::string(buffer.data()));
            break;
        }
        case ValueType::Enumeration: {
            const std::string preview = FormatValue(*option, value);
            if (ImGui::BeginCombo(label.c_str(), preview.c_str())) {
                for (const EnumMember& member : option->Members()) {
                    // The number keeps members with equal names apart.
                    ImGui::PushID(member.Value);
                    const bool selected = std::get<int>(value) == member.Value;
                    if (ImGui::Selectable(Label(member.Name).c_str(), selected))
                        WriteAndRefresh(option, member.Value);
                    ImGui::PopID();
                }
                ImGui::EndCombo();
            }
            break;
        }
    }
}

}  // namespace engine::debugpanel
