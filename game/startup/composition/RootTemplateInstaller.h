#pragma once

#include <string>

#include "engine/di/Container.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/startup/context/MonoInstaller.h"

namespace qf {

class AudioPlayer;
class DebugSavegameItemView;
class DebugSavegamePanelView;
class DialogsView;
class LoadingScreenView;
class RaycastBlockerView;
class RaycastMaskBlockerView;
class SavegameContextView;
class SettingsPanelView;
class ToasterMessageView;

// The templates of the root context: views made on first use, and the two templates that scene
// switching copies itself (the savegame context and the loading overlay), bound as the templates.
//
// Authored fields: "_audioPlayer", "_raycastBlockerView", "_raycastMaskBlockerView",
// "_savegameContextView", "_loadingScreenView", "_settingsPanelView", "_toasterMessageView", "_dialogsView"
// (templates) and "_adjustSettings" (the attribution settings file under the content folder).
class RootTemplateInstaller final : public MonoInstaller {
  public:
    static void DescribeFields(engine::scene::FieldList<RootTemplateInstaller>& fields);

    void InstallBindings(engine::di::Container& container) override;

  private:
    engine::scene::Handle<AudioPlayer> _audioPlayer;
    std::string _adjustSettings;
    engine::scene::Handle<RaycastBlockerView> _raycastBlockerView;
    engine::scene::Handle<RaycastMaskBlockerView> _raycastMaskBlockerView;
    engine::scene::Handle<SavegameContextView> _savegameContextView;
    engine::scene::Handle<LoadingScreenView> _loadingScreenView;
    engine::scene::Handle<SettingsPanelView> _settingsPanelView;
    engine::scene::Handle<ToasterMessageView> _toasterMessageView;
    engine::scene::Handle<DebugSavegamePanelView> _debugSavegamePanelView;
    engine::scene::Handle<DebugSavegameItemView> _debugSavegameItemView;
    engine::scene::Handle<DialogsView> _dialogsView;
};

}  // namespace qf
