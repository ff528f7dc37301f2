#pragma once

#include <memory>
#include <string>

#include "engine/rx/Disposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "game/foundation/device/IPreferencesManager.h"

namespace qf {

class AppConfig;

// The consent panel of the first start. No panel of the panel framework: a plain object of the
// root scene that the start-up awaits. Accepting is the only way past it, and it is asked once
// per install.
//
// Authored fields: "_applicationConfig" (the AppConfig file under the content folder, read
// directly for its privacy-policy link), "_moreInfoButton", "_acceptButton".
class GdprPanelView final : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<GdprPanelView>& fields);

    // Completes at once when consent was given before; otherwise when the player accepts.
    engine::task::Task<> Initialize();
    void SetVisible(bool visible);
    bool IsVisible() const;

    // The process-wide preferences unless set, for tests.
    void SetPreferences(std::shared_ptr<IPreferencesManager> preferences) {
        _preferences = std::move(preferences);
    }

  protected:
    void OnDestroy() override;

  private:
    std::shared_ptr<IPreferencesManager> Preferences() const;
    std::shared_ptr<AppConfig> LoadApplicationConfig() const;

    std::string _applicationConfig;
    engine::scene::Handle<engine::ui::Button> _moreInfoButton;
    engine::scene::Handle<engine::ui::Button> _acceptButton;
    std::shared_ptr<IPreferencesManager> _preferences;
    engine::rx::DisposablePtr _moreInfoClicks;
};

}  // namespace qf
