/*
 * Ties the shop panels' authored fields to members and hands them to the presenters.
 * DescribeFields registers the members by name, and the getters go through Required, so an unset
 * field surfaces as an exception when it is first asked for. The lives time text is the exception
 * and may be missing.
 */
#include "game/shop/panels/ShopPanelViews.h"

#include <stdexcept>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shop/ShopPanelView.h"
#include "game/shop/panels/ShopViews.h"
#include "game/ui/hud/HudViews.h"

namespace qf {

namespace {

// The error names view and field, as in "ShopPanelView has no _content". The result is a mutable
// reference, so the const getters still give callers an object they can change.
template <class T>
T& Required(const engine::scene::Handle<T>& field, const char* view, const char* name) {
    if (!field) throw std::logic_error(std::string(view) + " has no " + name);
    return *field;
}

}  // namespace

void ShopPanelView::DescribeFields(engine::scene::FieldList<ShopPanelView>& fields) {
    DescribePanelViewFields(fields);
    // The strings are the authored names; renaming a member does not require changing them, but
    // changing one parts it from existing data.
    fields.Add("_hudCoins", &ShopPanelView::_hudCoins)
        .Add("_moreOffersButtonView", &ShopPanelView::_moreOffersButtonView)
        .Add("_content", &ShopPanelView::_content);
}
engine::ui::RectTransform& ShopPanelView::Content() const {
    return Required(_content, "ShopPanelView", "_content");
}
HudCoinsView& ShopPanelView::HudCoins() const { return Required(_hudCoins, "ShopPanelView", "_hudCoins"); }
ShopMoreOffersButtonView& ShopPanelView::MoreOffersButtonViewView() const {
    return Required(_moreOffersButtonView, "ShopPanelView", "_moreOffersButtonView");
}

void ProgressionOfferPanelView::DescribeFields(engine::scene::FieldList<ProgressionOfferPanelView>& fields) {
    DescribePanelViewFields(fields);
    fields.Add("_packageView", &ProgressionOfferPanelView::_packageView);
}
ShopBundleIapPackageView& ProgressionOfferPanelView::PackageView() const {
    return Required(_packageView, "ProgressionOfferPanelView", "_packageView");
}

void BundleOfferPanelView::DescribeFields(engine::scene::FieldList<BundleOfferPanelView>& fields) {
    DescribePanelViewFields(fields);
    // The name matches the one in ProgressionOfferPanelView, but the member registered is this
    // class's own.
    fields.Add("_packageView", &BundleOfferPanelView::_packageView);
}
ShopBundleIapPackageView& BundleOfferPanelView::PackageView() const {
    return Required(_packageView, "BundleOfferPanelView", "_packageView");
}

void PurchaseCompletedPanelView::DescribeFields(
    engine::scene::FieldList<PurchaseCompletedPanelView>& fields) {
    DescribePanelViewFields(fields);
    fields.Add("_continueButton", &PurchaseCompletedPanelView::_continueButton);
}
// PurchaseCompletedPanelPresenter asks for this button at every showing, so it is required, unlike
// the close button.
IButton& PurchaseCompletedPanelView::ContinueButton() const {
    return Required(_continueButton, "PurchaseCompletedPanelView", "_continueButton");
}

void ShopEnergyPanelView::DescribeFields(engine::scene::FieldList<ShopEnergyPanelView>& fields) {
    DescribePanelViewFields(fields);
    fields.Add("_livesTimeText", &ShopEnergyPanelView::_livesTimeText)
        .Add("_buyButton", &ShopEnergyPanelView::_buyButton)
        .Add("_adBuyButton", &ShopEnergyPanelView::_adBuyButton);
}
void ShopEnergyPanelView::SetLivesTimeText(std::string_view text) {
    // Optional: without the text the call does nothing, and the panel works without a countdown.
    if (_livesTimeText) _livesTimeText->SetText(text);
}
IButton& ShopEnergyPanelView::BuyButton() const {
    return Required(_buyButton, "ShopEnergyPanelView", "_buyButton");
}
// The field behind this getter is _adBuyButton, which is also the name the error gives.
AdReactiveButton& ShopEnergyPanelView::AdButton() const {
    return Required(_adBuyButton, "ShopEnergyPanelView", "_adBuyButton");
}

}  // namespace qf
