/*
 * Splits the main screen's HUD into a scene component that holds the widgets and a presenter that
 * works with them. The view's handles are filled by the field names it describes. The presenter
 * receives the view and its services through the constructor and starts from Initialize. The view
 * looks its widgets up at each call and hands out plain pointers, so holding one does not keep a
 * widget alive.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/startup/ISceneManagementService.h"
#include "game/ui/buttons/ReactiveButton.h"
#include "game/ui/hud/HudPresenters.h"
#include "game/ui/hud/HudViews.h"
#include "game/ui/panels/IPanelManagementService.h"

namespace qf {

// The main screen's HUD: the coin and lives widgets, the settings button and the play button.
//
// Authored fields: "_hudEnergyView", "_hudCoinsView", "_settingsButton", "_playButton".
class MainScreenHudView : public engine::scene::Component {
  public:
    // The strings are the keys that authored content uses, so renaming one here means renaming it
    // in the content too.
    static void DescribeFields(engine::scene::FieldList<MainScreenHudView>& fields) {
        fields.Add("_hudEnergyView", &MainScreenHudView::_hudEnergyView)
            .Add("_hudCoinsView", &MainScreenHudView::_hudCoinsView)
            .Add("_settingsButton", &MainScreenHudView::_settingsButton)
            .Add("_playButton", &MainScreenHudView::_playButton);
    }

    // Null when the field was left unset or the widget is gone, so check the result before use.
    HudEnergyView* GetHudEnergyView() const { return _hudEnergyView.Get(); }
    HudCoinsView* GetHudCoinsView() const { return _hudCoinsView.Get(); }
    // Typed as IButton, so callers depend on the streams and setters and not on the toolkit's
    // Button.
    IButton* SettingsButton() const { return _settingsButton.Get(); }
    IButton* PlayButton() const { return _playButton.Get(); }

  private:
    engine::scene::Handle<HudEnergyView> _hudEnergyView;
    engine::scene::Handle<HudCoinsView> _hudCoinsView;
    engine::scene::Handle<ReactiveButton> _settingsButton;
    engine::scene::Handle<ReactiveButton> _playButton;
};

class MainScreenHudPresenter : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;

    MainScreenHudPresenter(std::shared_ptr<MainScreenHudView> view,
                           std::shared_ptr<IPanelManagementService> panelManagementService,
                           std::shared_ptr<IHudCoinPresenterFactory> hudCoinPresenterFactory,
                           std::shared_ptr<ISceneManagementService> sceneManagementService,
                           std::shared_ptr<IDisposer> disposer);

    // The coin widget's presenter, then the settings and play buttons; nothing is spent or
    // checked before the level starts.
    void Initialize() override;

  private:
    std::shared_ptr<MainScreenHudView> _view;
    std::shared_ptr<IPanelManagementService> _panelManagementService;
    std::shared_ptr<IHudCoinPresenterFactory> _hudCoinPresenterFactory;
    std::shared_ptr<ISceneManagementService> _sceneManagementService;
    std::shared_ptr<IDisposer> _disposer;
    // Kept as a member so that the coin presenter, once stored, lives at least as long as this
    // object.
    std::shared_ptr<HudCoinPresenter> _hudCoinPresenter;
};

}  // namespace qf
