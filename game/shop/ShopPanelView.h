#pragma once

#include "engine/scene/Handle.h"
#include "game/ui/panels/PanelView.h"

namespace engine::ui {
class RectTransform;
}

namespace qf {

class HudCoinsView;
class ShopMoreOffersButtonView;

// The shop panel, by whose type the coin widgets open it: the coin widget, the list and the
// more-offers button at the list's end.
//
// Authored fields: those of PanelView, "_hudCoins", "_moreOffersButtonView", "_content".
class ShopPanelView : public PanelView {
  public:
    static void DescribeFields(engine::scene::FieldList<ShopPanelView>& fields);

    engine::ui::RectTransform& Content() const;
    HudCoinsView& HudCoins() const;
    ShopMoreOffersButtonView& MoreOffersButtonViewView() const;

  private:
    engine::scene::Handle<HudCoinsView> _hudCoins;
    engine::scene::Handle<ShopMoreOffersButtonView> _moreOffersButtonView;
    engine::scene::Handle<engine::ui::RectTransform> _content;
};

}  // namespace qf
