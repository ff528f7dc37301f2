/*
 * Shows the consent panel until the player accepts, and stores that answer in the preferences.
 * `Initialize` is a coroutine: it hides the panel at once if consent is stored, otherwise it wires
 * the info button and waits for the first click on the accept button. The object may be destroyed
 * during that wait, so the code after it reaches the panel only through a handle.
 */
#include "game/startup/consent/GdprPanelView.h"

#include <stdexcept>
#include <utility>

#include "engine/device/UrlOpener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/LocalSecrets.h"
#include "engine/task/FirstValue.h"
#include "game/foundation/device/PlatformProvider.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/startup/config/AppConfig.h"

namespace qf {

void GdprPanelView::DescribeFields(engine::scene::FieldList<GdprPanelView>& fields) {
    fields.Add("_applicationConfig", &GdprPanelView::_applicationConfig)
        .Add("_moreInfoButton", &GdprPanelView::_moreInfoButton)
        .Add("_acceptButton", &GdprPanelView::_acceptButton);
}

// Looked up at each call, so preferences set before `Initialize` take effect; it keeps the pointer
// it got for the whole wait.
std::shared_ptr<IPreferencesManager> GdprPanelView::Preferences() const {
    if (_preferences) return _preferences;
    return PreferencesManager::Instance();
}

std::shared_ptr<AppConfig> GdprPanelView::LoadApplicationConfig() const {
    // An empty name would otherwise join to the content folder itself and fail as an unreadable
    // file.
    if (_applicationConfig.empty()) throw std::runtime_error("The consent panel names no _applicationConfig");
    return AppConfig::Load(Manager().ContentRoot() / _applicationConfig, _applicationConfig,
                           engine::services::LocalSecrets::Instance(), PlatformProvider::Instance());
}

engine::task::Task<> GdprPanelView::Initialize() {
    std::shared_ptr<IPreferencesManager> preferences = Preferences();
    if (preferences->GdprAccepted()) {
        SetVisible(false);
        co_return;
    }
    // Checked only after the stored consent, so a player who has accepted needs neither the
    // buttons nor the config file.
    if (!_moreInfoButton || !_acceptButton) throw std::runtime_error("The consent panel lacks its buttons");

    const std::string privacyPolicyUrl = LoadApplicationConfig()->PrivacyPolicyUrl();
    // Drops the subscription of an earlier call, so one click does not open the page twice.
    if (_moreInfoClicks) _moreInfoClicks->Dispose();
    // The link is captured by value and `this` is not, so the handler does not depend on the panel
    // or on the config object, which is already released.
    _moreInfoClicks = _moreInfoButton->OnClick()->Subscribe([privacyPolicyUrl](const engine::rx::Unit&) {
        engine::device::UrlOpener::OpenUrl(privacyPolicyUrl);
    });

    // Taken before the wait, while `this` is known to be alive. Below the `co_await` no member may
    // be used except through it.
    engine::scene::Handle<GdprPanelView> self(this);
    engine::task::Task<engine::rx::Unit> accepted = engine::task::FirstValue(_acceptButton->OnClick());
    co_await accepted;

    // Uses the local pointer and comes before the panel check, so the consent is stored even when
    // the panel is gone by then.
    preferences->SetGdprAccepted(true);
    if (auto* panel = self.Get()) {
        if (auto clicks = std::exchange(panel->_moreInfoClicks, nullptr)) clicks->Dispose();
        panel->SetVisible(false);
    }
}

void GdprPanelView::SetVisible(bool visible) { GetGameObject().SetActive(visible); }

// Asks for the state in the hierarchy, so an inactive parent object makes this false even after
// `SetVisible(true)`.
bool GdprPanelView::IsVisible() const { return GetGameObject().ActiveInHierarchy(); }

// Ends the info subscription if the panel goes before the player accepts. The exchange leaves null
// behind, so it is disposed once.
void GdprPanelView::OnDestroy() {
    if (auto clicks = std::exchange(_moreInfoClicks, nullptr)) clicks->Dispose();
}

}  // namespace qf
