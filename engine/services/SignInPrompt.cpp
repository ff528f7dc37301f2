#include "engine/services/SignInPrompt.h"

#include <imgui.h>

namespace engine::services {

LocalGameServices::Prompt SignInPrompt::AsPrompt() {
    return [this](const std::string& displayName, std::function<void(bool)> answer) {
        if (_answer) Answer(false);
        _displayName = displayName;
        _answer = std::move(answer);
    };
}

void SignInPrompt::Answer(bool accepted) {
    auto answer = std::move(_answer);
    _answer = nullptr;
    if (answer) answer(accepted);
}

void SignInPrompt::Draw() {
    if (!_answer) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowFocus();
    constexpr ImGuiWindowFlags Flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("Game services", nullptr, Flags)) {
        ImGui::Text("Sign in as %s?", _displayName.c_str());
        ImGui::Spacing();
        if (ImGui::Button("Sign in")) Answer(true);
        ImGui::SameLine();
        if (ImGui::Button("Cancel")) Answer(false);
    }
    ImGui::End();
}

}  // namespace engine::services
