#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/ui/buttons/IButton.h"
#include "game/ui/buttons/ReactiveButton.h"
#include "game/ui/panels/PanelView.h"

namespace qf {

// One prepared savegame's button in the debug savegame panel's list. Rows stack downwards from
// the list's top in the order they were placed.
//
// Authored fields: "_button" (a ReactiveButton), "_rowHeight" (the distance between rows).
class DebugSavegameItemView final : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<DebugSavegameItemView>& fields) {
        fields.Add("_button", &DebugSavegameItemView::_button)
            .Add("_rowHeight", &DebugSavegameItemView::_rowHeight);
    }

    ReactiveButton* Button() const { return _button.Get(); }

  protected:
    void Start() override;

  private:
    engine::scene::Handle<ReactiveButton> _button;
    float _rowHeight = 0;
};

// The debug savegame panel: quick save, quick load and the list of prepared savegames.
//
// Authored fields: the panel view's, and "_quickSaveButton", "_quickLoadButton" (ReactiveButtons),
// "_savegameListParent" (where the list items go).
class DebugSavegamePanelView final : public PanelView {
  public:
    static void DescribeFields(engine::scene::FieldList<DebugSavegamePanelView>& fields) {
        DescribePanelViewFields(fields);
        fields.Add("_quickSaveButton", &DebugSavegamePanelView::_quickSaveButton)
            .Add("_quickLoadButton", &DebugSavegamePanelView::_quickLoadButton)
            .Add("_savegameListParent", &DebugSavegamePanelView::_savegameListParent);
    }

    IButton* QuickSaveButton() const { return _quickSaveButton.Get(); }
    IButton* QuickLoadButton() const { return _quickLoadButton.Get(); }
    const engine::scene::Handle<engine::scene::Transform>& SavegameListParent() const {
        return _savegameListParent;
    }

  private:
    engine::scene::Handle<ReactiveButton> _quickSaveButton;
    engine::scene::Handle<ReactiveButton> _quickLoadButton;
    engine::scene::Handle<engine::scene::Transform> _savegameListParent;
};

}  // namespace qf
