#pragma once

#include <string_view>

#include "engine/scene/Handle.h"
#include "game/ui/buttons/AdReactiveButton.h"
#include "game/ui/buttons/ReactiveButton.h"
#include "game/ui/panels/PanelView.h"

namespace engine::ui {
class Text;
}

namespace qf {

class ShopBundleIapPackageView;

// The pop-up of the first running progression offer. Authored fields: those of PanelView,
// "_packageView".
class ProgressionOfferPanelView : public PanelView {
  public:
    static void DescribeFields(engine::scene::FieldList<ProgressionOfferPanelView>& fields);
    ShopBundleIapPackageView& PackageView() const;

  private:
    engine::scene::Handle<ShopBundleIapPackageView> _packageView;
};

// The pop-up of one bundle offer. Authored fields: those of PanelView, "_packageView".
class BundleOfferPanelView : public PanelView {
  public:
    static void DescribeFields(engine::scene::FieldList<BundleOfferPanelView>& fields);
    ShopBundleIapPackageView& PackageView() const;

  private:
    engine::scene::Handle<ShopBundleIapPackageView> _packageView;
};

// Thanks for a purchase. Authored fields: those of PanelView, "_continueButton".
class PurchaseCompletedPanelView : public PanelView {
  public:
    static void DescribeFields(engine::scene::FieldList<PurchaseCompletedPanelView>& fields);
    IButton& ContinueButton() const;

  private:
    engine::scene::Handle<ReactiveButton> _continueButton;
};

// Lives for coins or for an ad. Authored fields: those of PanelView, "_livesTimeText",
// "_buyButton", "_adBuyButton".
class ShopEnergyPanelView : public PanelView {
  public:
    static void DescribeFields(engine::scene::FieldList<ShopEnergyPanelView>& fields);
    void SetLivesTimeText(std::string_view text);
    IButton& BuyButton() const;
    AdReactiveButton& AdButton() const;
    engine::ui::Text* LivesTimeText() const { return _livesTimeText.Get(); }

  private:
    engine::scene::Handle<engine::ui::Text> _livesTimeText;
    engine::scene::Handle<ReactiveButton> _buyButton;
    engine::scene::Handle<AdReactiveButton> _adBuyButton;
};

}  // namespace qf
