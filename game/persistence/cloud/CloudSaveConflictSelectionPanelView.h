#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "game/ui/buttons/ReactiveButton.h"
#include "game/ui/panels/PanelView.h"

namespace qf {

// One copy in the conflict panel. Authored fields: "_lastSavedText", "_levelText" (nothing
// sets it) and "_button".
class CloudSavegameConflictSelectionView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<CloudSavegameConflictSelectionView>& fields);

    engine::ui::Text* LastSavedText() const { return _lastSavedText.Get(); }
    engine::ui::Text* LevelText() const { return _levelText.Get(); }
    ReactiveButton* Button() const { return _button.Get(); }

  private:
    engine::scene::Handle<engine::ui::Text> _lastSavedText;
    engine::scene::Handle<engine::ui::Text> _levelText;
    engine::scene::Handle<ReactiveButton> _button;
};

// The panel that lets the player keep the cloud savegame or the local one. Authored fields: those
// of every panel view, "_cloud" and "_local".
class CloudSaveConflictSelectionPanelView : public PanelView {
  public:
    static void DescribeFields(engine::scene::FieldList<CloudSaveConflictSelectionPanelView>& fields);

    CloudSavegameConflictSelectionView* Cloud() const { return _cloud.Get(); }
    CloudSavegameConflictSelectionView* Local() const { return _local.Get(); }

  private:
    engine::scene::Handle<CloudSavegameConflictSelectionView> _cloud;
    engine::scene::Handle<CloudSavegameConflictSelectionView> _local;
};

}  // namespace qf
