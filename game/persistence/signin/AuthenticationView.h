#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/ui/buttons/ReactiveButton.h"

namespace qf {

// The sign-in button of the settings panels. Authored fields: "_button" (a ReactiveButton) and
// the four sprites as "Sheet/name": "_loggedIdColor", "_loggedIdColorPressed", "_loggedOutColor",
// "_loggedOutColorPressed".
class AuthenticationView : public engine::scene::Component {
  public:
    static constexpr const char* SignInText = "Sign In";
    static constexpr const char* SignOutText = "Sign Out";

    static void DescribeFields(engine::scene::FieldList<AuthenticationView>& fields);

    ReactiveButton* Button() const { return _button.Get(); }
    // Signed in: "Sign Out" over the signed-out sprites; else "Sign In" over the signed-in ones.
    // Only the pressed sprite of the button's set is replaced.
    void IsLogged(bool value);

    void SetParts(ReactiveButton* button, std::string loggedIdColor, std::string loggedIdColorPressed,
                  std::string loggedOutColor, std::string loggedOutColorPressed);

  private:
    engine::scene::Handle<ReactiveButton> _button;
    std::string _loggedIdColor;
    std::string _loggedIdColorPressed;
    std::string _loggedOutColor;
    std::string _loggedOutColorPressed;
};

}  // namespace qf
