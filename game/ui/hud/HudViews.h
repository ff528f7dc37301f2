#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/buttons/ReactiveButton.h"

namespace qf {

// The coin widget: the shown balance and a button over it. The icon's centre is authored for
// effects that fly coins into it.
//
// Authored fields: "_coinsAmountText", "_button", "_iconCenter".
class HudCoinsView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<HudCoinsView>& fields) {
        fields.Add("_coinsAmountText", &HudCoinsView::_coinsAmountText)
            .Add("_button", &HudCoinsView::_button)
            .Add("_iconCenter", &HudCoinsView::_iconCenter);
    }

    engine::ui::Text* CoinsAmountText() const { return _coinsAmountText.Get(); }
    IButton* Button() const { return _button.Get(); }

  private:
    engine::scene::Handle<engine::ui::Text> _coinsAmountText;
    engine::scene::Handle<ReactiveButton> _button;
    engine::scene::Handle<engine::ui::RectTransform> _iconCenter;
};

// The lives widget: the lives (or the infinite sign) and the time to the next life. Its
// transform, bar and button are authored but nothing drives them.
//
// Authored fields: "_energyText", "_timeLeftText", "_energyTransform", "_barImage", "_button".
class HudEnergyView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<HudEnergyView>& fields) {
        fields.Add("_energyText", &HudEnergyView::_energyText)
            .Add("_timeLeftText", &HudEnergyView::_timeLeftText)
            .Add("_energyTransform", &HudEnergyView::_energyTransform)
            .Add("_barImage", &HudEnergyView::_barImage)
            .Add("_button", &HudEnergyView::_button);
    }

    engine::ui::Text* EnergyAmountText() const { return _energyText.Get(); }
    engine::ui::Text* NextRefillText() const { return _timeLeftText.Get(); }
    IButton* Button() const { return _button.Get(); }

  private:
    engine::scene::Handle<engine::ui::Text> _energyText;
    engine::scene::Handle<engine::ui::Text> _timeLeftText;
    engine::scene::Handle<engine::ui::RectTransform> _energyTransform;
    engine::scene::Handle<engine::ui::Image> _barImage;
    engine::scene::Handle<ReactiveButton> _button;
};

}  // namespace qf
