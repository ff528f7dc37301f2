/*
 * Binds the settings panel's authored fields to members and applies the header and height that a
 * presenter chooses. It also holds the throwing half of the check that the header file's getters
 * use for required fields.
 */
#include "game/services/settings/SettingsPanelView.h"

#include <stdexcept>
#include <string>

#include "engine/scene/GameObject.h"

namespace qf {

void SettingsPanelView::DescribeFields(engine::scene::FieldList<SettingsPanelView>& fields) {
    // Adds the inherited panel fields, which this list would otherwise lack.
    DescribePanelViewFields(fields);
    fields.Add("_header", &SettingsPanelView::_header)
        .Add("_quitButton", &SettingsPanelView::_quitButton)
        .Add("_rateUsButton", &SettingsPanelView::_rateUsButton)
        .Add("_supportButton", &SettingsPanelView::_supportButton)
        .Add("_musicToggle", &SettingsPanelView::_musicToggle)
        .Add("_soundsToggle", &SettingsPanelView::_soundsToggle)
        .Add("_vibrationToggle", &SettingsPanelView::_vibrationToggle)
        .Add("_debugSavegameButton", &SettingsPanelView::_debugSavegameButton)
        .Add("_authenticationView", &SettingsPanelView::_authenticationView)
        .Add("_mainScreenSize", &SettingsPanelView::_mainScreenSize)
        .Add("_gamePlaySize", &SettingsPanelView::_gamePlaySize);
}

void SettingsPanelView::SetHeader(std::string_view header) {
    // The header is optional: without a text component the call does nothing.
    if (engine::ui::Text* text = _header.Get()) text->SetText(header);
}

void SettingsPanelView::SetSize(bool mainScreen) {
    // Changes the vertical axis only. With the default sizes, true gives a height of 1240 and
    // false gives 1400.
    RequirePanelRect().SetSizeWithCurrentAnchors(
        engine::ui::Axis::Vertical, static_cast<float>(mainScreen ? _mainScreenSize : _gamePlaySize));
}

void SettingsPanelView::ThrowMissing(const char* name) const {
    // Names both the panel object and the field, so the faulty scene data can be found from the
    // message.
    throw std::logic_error("The settings panel \"" + GetGameObject().Name() + "\" has no " + name);
}

}  // namespace qf
