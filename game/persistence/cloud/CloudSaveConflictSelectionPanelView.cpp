/*
 * Ties the authored field names to the handles behind the view getters, so a renamed string no
 * longer matches the authored data. The panel also has to add the fields of its base view, through
 * DescribePanelViewFields.
 */
#include "game/persistence/cloud/CloudSaveConflictSelectionPanelView.h"

namespace qf {

void CloudSavegameConflictSelectionView::DescribeFields(
    engine::scene::FieldList<CloudSavegameConflictSelectionView>& fields) {
    fields.Add("_lastSavedText", &CloudSavegameConflictSelectionView::_lastSavedText)
        .Add("_levelText", &CloudSavegameConflictSelectionView::_levelText)
        .Add("_button", &CloudSavegameConflictSelectionView::_button);
}

void CloudSaveConflictSelectionPanelView::DescribeFields(
    engine::scene::FieldList<CloudSaveConflictSelectionPanelView>& fields) {
    DescribePanelViewFields(fields);
    fields.Add("_cloud", &CloudSaveConflictSelectionPanelView::_cloud)
        .Add("_local", &CloudSaveConflictSelectionPanelView::_local);
}

}  // namespace qf
