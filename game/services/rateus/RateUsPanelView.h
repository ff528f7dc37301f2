#pragma once

#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/ui/buttons/ReactiveButton.h"
#include "game/ui/panels/PanelView.h"

namespace qf {

// Rate (five stars) or not now (one to four stars, or the close button).
//
// Authored fields: those of PanelView, "_rateUsButton", "_closeExtraButton".
class RateUsPanelView : public PanelView {
  public:
    static void DescribeFields(engine::scene::FieldList<RateUsPanelView>& fields) {
        DescribePanelViewFields(fields);
        fields.Add("_rateUsButton", &RateUsPanelView::_rateUsButton)
            .Add("_closeExtraButton", &RateUsPanelView::_closeExtraButton);
    }

    ReactiveButton* RateUsButton() const { return _rateUsButton.Get(); }
    ReactiveButton* CloseExtraButton() const { return _closeExtraButton.Get(); }
    engine::scene::Transform* RateUsButtonTransform() const {
        return _rateUsButton ? &_rateUsButton->GetGameObject().GetTransform() : nullptr;
    }

  private:
    engine::scene::Handle<ReactiveButton> _rateUsButton;
    engine::scene::Handle<ReactiveButton> _closeExtraButton;
};

}  // namespace qf
