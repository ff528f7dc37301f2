/*
 * Declares the view that the settings presenters drive. Its fields are scene handles filled from
 * authored data, and the getters resolve them at each call: most return a reference and throw when
 * the component is missing, while the header is handed out as a pointer.
 */
#pragma once

#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "game/persistence/signin/AuthenticationView.h"
#include "game/ui/buttons/ReactiveButton.h"
#include "game/ui/buttons/ReactiveToggle.h"
#include "game/ui/panels/PanelView.h"

namespace qf {

// The settings panel of both playable scenes; each scene's presenter sets its height and header.
//
// Authored fields: those of PanelView, "_header", "_quitButton", "_rateUsButton", "_supportButton",
// "_musicToggle", "_soundsToggle", "_vibrationToggle", "_debugSavegameButton", "_authenticationView",
// "_mainScreenSize",
// "_gamePlaySize".
class SettingsPanelView : public PanelView {
  public:
    static void DescribeFields(engine::scene::FieldList<SettingsPanelView>& fields);

    void SetHeader(std::string_view header);
    // May be null, unlike the references returned by the getters below.
    engine::ui::Text* Header() const { return _header.Get(); }
    ReactiveButton& QuitButton() const { return Require(_quitButton, "_quitButton"); }
    ReactiveButton& RateUsButton() const { return Require(_rateUsButton, "_rateUsButton"); }
    ReactiveButton& SupportButton() const { return Require(_supportButton, "_supportButton"); }
    ReactiveToggle& MusicToggle() const { return Require(_musicToggle, "_musicToggle"); }
    ReactiveToggle& SoundsToggle() const { return Require(_soundsToggle, "_soundsToggle"); }
    ReactiveToggle& VibrationToggle() const { return Require(_vibrationToggle, "_vibrationToggle"); }
    ReactiveButton& DebugSavegameButton() const {
        return Require(_debugSavegameButton, "_debugSavegameButton");
    }
    // The return type needs the qf:: prefix, because inside this class the plain name means this
    // method.
    qf::AuthenticationView& AuthenticationView() const {
        return Require(_authenticationView, "_authenticationView");
    }

    // The panel's height: the main screen's when true, the gameplay scene's when false.
    void SetSize(bool mainScreen);

  private:
    // Turns a handle into a reference or throws with the field's authored name. The name is passed
    // by hand, so it has to be kept equal to the one in DescribeFields for the message to be
    // right.
    template <class T>
    T& Require(const engine::scene::Handle<T>& field, const char* name) const {
        if (!field) ThrowMissing(name);
        return *field;
    }
    // Marked noreturn because Require relies on it never coming back: the dereference after it is
    // reached only with a set handle. Being no template, it can keep its message building in the
    // source file.
    [[noreturn]] void ThrowMissing(const char* name) const;

    engine::scene::Handle<engine::ui::Text> _header;
    engine::scene::Handle<ReactiveButton> _quitButton;
    engine::scene::Handle<ReactiveButton> _rateUsButton;
    engine::scene::Handle<ReactiveButton> _supportButton;
    engine::scene::Handle<ReactiveToggle> _musicToggle;
    engine::scene::Handle<ReactiveToggle> _soundsToggle;
    engine::scene::Handle<ReactiveToggle> _vibrationToggle;
    engine::scene::Handle<ReactiveButton> _debugSavegameButton;
    engine::scene::Handle<qf::AuthenticationView> _authenticationView;
    // Heights used when the authored data gives no others; SetSize picks one and converts it to
    // float.
    int _mainScreenSize = 1240;
    int _gamePlaySize = 1400;
};

}  // namespace qf
