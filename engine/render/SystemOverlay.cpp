/*
 * Keeps a queue of timed toasts and at most one rating dialog, and draws both with ImGui from a
 * handler in the frame loop's render phase. Showing either only stores state, so nothing appears
 * until the overlay is attached. Each draw drops expired toasts, then passes a click on the dialog
 * to CloseDialog, which reports it to the stored callback.
 */
#include "engine/render/SystemOverlay.h"

#include <imgui.h>

#include <utility>

#include "engine/loop/FrameLoop.h"
#include "engine/render/RenderRuntime.h"

namespace engine::render {

void SystemOverlay::Attach(loop::FrameLoop& loop) {
    // Without this, a second Attach could leave two hooks drawing.
    Detach();
    _hook = loop.AddHandler(loop::Phase::Render, RenderOrder::Gui - 1, [this] { Draw(); });
}

void SystemOverlay::Detach() {
    if (_hook) _hook->Dispose();
    _hook.reset();
}

void SystemOverlay::ShowToast(std::string title, std::string text) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<float>(ToastSeconds));
    // Every toast lasts equally long on a clock that never runs back, so the queue stays sorted by
    // expiry and Draw need only test the front.
    _toasts.push_back(Toast{std::move(title), std::move(text), until});
}

void SystemOverlay::ShowRatingDialog(std::string title, std::function<void(int stars)> closed) {
    if (_dialog) CloseDialog(0);
    _dialog = Dialog{std::move(title), std::move(closed)};
}

void SystemOverlay::CloseDialog(int stars) {
    if (!_dialog) return;
    // The callback is taken out and the dialog cleared before the call, so a callback that opens a
    // new dialog does not have it wiped.
    auto closed = std::move(_dialog->Closed);
    _dialog.reset();
    if (closed) closed(stars);
}

void SystemOverlay::Draw() {
    if (ImGui::GetCurrentContext() == nullptr) return;
    const auto now = std::chrono::steady_clock::now();
    while (!_toasts.empty() && _toasts.front().Until <= now) _toasts.pop_front();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    constexpr ImGuiWindowFlags fixed = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;
    float y = 12;
    int index = 0;
    for (const Toast& toast : _toasts) {
        ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, y), ImGuiCond_Always, ImVec2(0.5f, 0));
        ImGui::SetNextWindowBgAlpha(0.9f);
        // ImGui identifies windows by name; the index keeps toasts from merging into one window.
        const std::string name = "##notification" + std::to_string(index++);
        if (ImGui::Begin(name.c_str(), nullptr, fixed | ImGuiWindowFlags_NoInputs)) {
            ImGui::TextUnformatted(toast.Title.c_str());
            ImGui::TextDisabled("%s", toast.Text.c_str());
            // Stacks downwards: a first toast 50 high puts the second at 12 + 50 + 8 = 70.
            y += ImGui::GetWindowHeight() + 8;
        }
        // ImGui requires End even when Begin returned false.
        ImGui::End();
    }
    if (!_dialog) return;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // Held until after End, since closing destroys the dialog still being read here.
    std::optional<int> chosen;
    if (ImGui::Begin(_dialog->Title.c_str(), nullptr, fixed & ~ImGuiWindowFlags_NoTitleBar)) {
        ImGui::TextUnformatted("How would you rate the game?");
        for (int star = 1; star <= 5; ++star) {
            if (star > 1) ImGui::SameLine();
            // With 3 stars the faces read "***.."; the hidden "##" suffix keeps buttons with equal
            // faces distinct.
            const std::string label =
                (star <= _dialog->Stars ? "*" : ".") + std::string("##star") + std::to_string(star);
            if (ImGui::Button(label.c_str(), ImVec2(32, 32))) _dialog->Stars = star;
        }
        if (ImGui::Button("Submit")) chosen = _dialog->Stars;
        ImGui::SameLine();
        if (ImGui::Button("Not now")) chosen = 0;
    }
    ImGui::End();
    if (chosen) CloseDialog(*chosen);
}

}  // namespace engine::render
