/*
 * Switches the sign-in button between its signed-in and signed-out looks. The button and the
 * sprite names come from authored fields or from SetParts, and IsLogged applies them whenever it
 * is called with the current state.
 */
#include "game/persistence/signin/AuthenticationView.h"

#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"

namespace qf {

void AuthenticationView::DescribeFields(engine::scene::FieldList<AuthenticationView>& fields) {
    // These strings are the names used by the authored data, so renaming a member must leave them
    // as they are.
    fields.Add("_button", &AuthenticationView::_button)
        .Add("_loggedIdColor", &AuthenticationView::_loggedIdColor)
        .Add("_loggedIdColorPressed", &AuthenticationView::_loggedIdColorPressed)
        .Add("_loggedOutColor", &AuthenticationView::_loggedOutColor)
        .Add("_loggedOutColorPressed", &AuthenticationView::_loggedOutColorPressed);
}

void AuthenticationView::SetParts(ReactiveButton* button, std::string loggedIdColor,
                                  std::string loggedIdColorPressed, std::string loggedOutColor,
                                  std::string loggedOutColorPressed) {
    _button = button;
    _loggedIdColor = std::move(loggedIdColor);
    _loggedIdColorPressed = std::move(loggedIdColorPressed);
    _loggedOutColor = std::move(loggedOutColor);
    _loggedOutColorPressed = std::move(loggedOutColorPressed);
}

void AuthenticationView::IsLogged(bool value) {
    ReactiveButton* button = _button.Get();
    if (!button) return;
    button->SetText(value ? SignOutText : SignInText);
    const std::string& sprite = value ? _loggedOutColor : _loggedIdColor;
    // With an empty sprite name the image keeps the sprite it has.
    if (auto* image = button->GetImage(); image && !sprite.empty())
        image->SetSprite(engine::ui::SpriteLibrary::Global().Resolve(sprite));
    // The set is read, changed in one place and written back, so the sprites of the button's other
    // states survive.
    auto sprites = button->Sprites();
    sprites.PressedSprite = value ? _loggedOutColorPressed : _loggedIdColorPressed;
    button->SetSprites(sprites);
}

}  // namespace qf
