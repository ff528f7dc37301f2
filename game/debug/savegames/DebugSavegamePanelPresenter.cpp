/*
 * Wires the panel's buttons to closing, saving and loading. Quick save copies the current savegame
 * text into the preferences; quick load and the prepared entries both end in LoadSavegame, which
 * overwrites the live savegame first and only then closes the panel and reloads the scene. Click
 * subscriptions belong to the presenter's scope and hold the presenter weakly.
 */
#include "game/debug/savegames/DebugSavegamePanelPresenter.h"

#include <utility>

namespace qf {

DebugSavegamePanelPresenter::DebugSavegamePanelPresenter(
    std::shared_ptr<engine::di::Container> container, std::shared_ptr<IDisposer> disposer,
    std::shared_ptr<IViewPool<DebugSavegameItemView>> itemViewPool,
    std::shared_ptr<IDebugSavegameConfig> config, std::shared_ptr<ISavegameService> savegameService,
    std::shared_ptr<IPreferencesManager> preferencesManager,
    std::shared_ptr<ISceneManagementService> sceneManagementService)
    : PanelPresenter(std::move(container), std::move(disposer)),
      _itemViewPool(std::move(itemViewPool)),
      _config(std::move(config)),
      _savegameService(std::move(savegameService)),
      _preferencesManager(std::move(preferencesManager)),
      _sceneManagementService(std::move(sceneManagementService)) {}

void DebugSavegamePanelPresenter::InitializeView() {
    DebugSavegamePanelView& view = View();
    IDisposer& scope = *Disposer();
    std::weak_ptr<DebugSavegamePanelPresenter> weak =
        std::static_pointer_cast<DebugSavegamePanelPresenter>(shared_from_this());
    // A null button is skipped and the others are still wired. The weak pointer keeps a
    // subscription from owning its presenter, and the lock keeps the presenter alive until the
    // action returns, even across Close.
    auto onClick = [&scope, weak](IButton* button, auto action) {
        if (!button) return;
        scope.Add(button->OnButtonClicked()->Subscribe([weak, action](const engine::rx::Unit&) {
            if (auto self = weak.lock()) action(*self);
        }));
    };
    onClick(view.CloseButton(), [](DebugSavegamePanelPresenter& self) { self.Close(); });
    onClick(view.QuickSaveButton(), [](DebugSavegamePanelPresenter& self) { self.QuickSave(); });
    onClick(view.QuickLoadButton(), [](DebugSavegamePanelPresenter& self) { self.QuickLoad(); });
    for (const DebugSavegameData& entry : _config->Savegames()) {
        engine::scene::Handle<DebugSavegameItemView> item =
            _itemViewPool->Spawn(scope, view.SavegameListParent(), false);
        ReactiveButton* button = item->Button();
        if (!button) continue;
        button->SetText(entry.Name());
        // The text is copied into the handler, so a click needs nothing from the loop's entry.
        onClick(button, [savegame = entry.Savegame()](DebugSavegamePanelPresenter& self) {
            self.LoadSavegame(savegame);
        });
    }
}

void DebugSavegamePanelPresenter::QuickSave() {
    _preferencesManager->SetQuickSavegame(_savegameService->GetSavegameJsonString());
}

void DebugSavegamePanelPresenter::QuickLoad() {
    const std::string saved = _preferencesManager->QuickSavegame();
    // An empty preference counts as no quick save, and the click does nothing.
    if (!saved.empty()) LoadSavegame(saved);
}

void DebugSavegamePanelPresenter::LoadSavegame(const std::string& savegameJson) {
    // Checked before Overwrite, so a load refused for a running switch leaves the savegame
    // untouched.
    if (_sceneManagementService->IsSwitching()) {
        Logger()->Error("A savegame cannot be loaded while a scene switch runs");
        return;
    }
    if (!_savegameService->Overwrite(savegameJson)) return;
    Close();
    _sceneManagementService->ReloadSavegameScene();
}

}  // namespace qf
