#pragma once

#include <functional>
#include <string>

#include "engine/services/LocalGameServices.h"

namespace engine::services {

// The game-services sign-in dialog of the windowed game: "Sign in as <name>?" with Sign in and
// Cancel, drawn as an ImGui window over the game until the player answers.
class SignInPrompt {
  public:
    // What the local game services call to ask; a new request replaces an unanswered one, which
    // counts as cancelled.
    LocalGameServices::Prompt AsPrompt();

    // Draws the open dialog; call inside an ImGui frame.
    void Draw();
    bool IsOpen() const { return static_cast<bool>(_answer); }
    // Answers the open dialog as its buttons do.
    void Answer(bool accepted);

  private:
    std::string _displayName;
    std::function<void(bool)> _answer;
};

}  // namespace engine::services
