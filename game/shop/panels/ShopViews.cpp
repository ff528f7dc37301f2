/*
 * Passes display values from callers to the scene objects behind the shop's package, offer and
 * daily-reward views. DescribeFields pairs each authored name with a member handle. Text and group
 * setters go through SetText or SetActive and skip a field that is not set, so a layout may leave
 * it out. Button getters go through Required and throw std::logic_error instead, because a
 * reference has no empty value to return. SetVisible switches the view's own game object and needs
 * no authored field.
 */
#include "game/shop/panels/ShopViews.h"

#include <stdexcept>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/formatting/Formatter.h"

namespace qf {

namespace {

// With an empty handle the value is dropped, not kept for a text that is assigned later.
void SetText(const engine::scene::Handle<engine::ui::Text>& text, std::string_view value) {
    if (text) text->SetText(value);
}

void SetActive(const engine::scene::Handle<engine::scene::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Turns a handle into a reference or throws. The view and name arguments only build the message,
// for example "ShopIgpPackageView has no _buyButton".
template <class T>
T& Required(const engine::scene::Handle<T>& field, const char* view, const char* name) {
    if (!field) throw std::logic_error(std::string(view) + " has no " + name);
    return *field;
}

}  // namespace

// The string is the key in the authored data and the member pointer says which handle it fills.
// Renaming a member must leave its string alone unless the authored data changes with it.
void ShopMoreOffersButtonView::DescribeFields(engine::scene::FieldList<ShopMoreOffersButtonView>& fields) {
    fields.Add("_button", &ShopMoreOffersButtonView::_button);
}

IButton& ShopMoreOffersButtonView::Button() const {
    return Required(_button, "ShopMoreOffersButtonView", "_button");
}

// Acts on the object this component sits on, so it works even when _button is not set.
void ShopMoreOffersButtonView::SetVisible(bool visible) { GetGameObject().SetActive(visible); }

void ShopCoinIapPackageView::DescribeFields(engine::scene::FieldList<ShopCoinIapPackageView>& fields) {
    fields.Add("_coinAmount", &ShopCoinIapPackageView::_coinAmount)
        .Add("_buyButton", &ShopCoinIapPackageView::_buyButton)
        .Add("_noAdsGrp", &ShopCoinIapPackageView::_noAdsGrp);
}

void ShopCoinIapPackageView::SetCoinAmount(std::string_view text) { SetText(_coinAmount, text); }
IButton& ShopCoinIapPackageView::BuyButton() const {
    return Required(_buyButton, "ShopCoinIapPackageView", "_buyButton");
}
void ShopCoinIapPackageView::SetVisible(bool visible) { GetGameObject().SetActive(visible); }
void ShopCoinIapPackageView::SetRemoveAdsVisible(bool visible) { SetActive(_noAdsGrp, visible); }

// Every handle member of the class is registered here. A new member needs its own Add; otherwise
// its handle stays empty and its setter silently does nothing.
void ShopBundleIapPackageView::DescribeFields(engine::scene::FieldList<ShopBundleIapPackageView>& fields) {
    fields.Add("_name", &ShopBundleIapPackageView::_name)
        .Add("_coinAmount", &ShopBundleIapPackageView::_coinAmount)
        .Add("_bannerText", &ShopBundleIapPackageView::_bannerText)
        .Add("_powerUpRevertAmount", &ShopBundleIapPackageView::_powerUpRevertAmount)
        .Add("_powerUpBombAmount", &ShopBundleIapPackageView::_powerUpBombAmount)
        .Add("_powerUpShuffleAmount", &ShopBundleIapPackageView::_powerUpShuffleAmount)
        .Add("_buyButton", &ShopBundleIapPackageView::_buyButton)
        .Add("_banner", &ShopBundleIapPackageView::_banner)
        .Add("_timerGroup", &ShopBundleIapPackageView::_timerGroup)
        .Add("_timerText", &ShopBundleIapPackageView::_timerText)
        .Add("_backgroundImage", &ShopBundleIapPackageView::_backgroundImage)
        .Add("_noAdsGrp", &ShopBundleIapPackageView::_noAdsGrp)
        .Add("_matchBarGrp", &ShopBundleIapPackageView::_matchBarGrp)
        .Add("_coinsGrp", &ShopBundleIapPackageView::_coinsGrp)
        .Add("_powerUpGrp", &ShopBundleIapPackageView::_powerUpGrp);
}

void ShopBundleIapPackageView::SetCoinAmount(std::string_view text) { SetText(_coinAmount, text); }
void ShopBundleIapPackageView::SetName(std::string_view text) { SetText(_name, text); }
void ShopBundleIapPackageView::SetBannerText(std::string_view text) { SetText(_bannerText, text); }
// Writes the text whether or not the timer group is showing, so it can be called before or after
// SetTimerVisible.
void ShopBundleIapPackageView::SetTimerText(std::string_view text) { SetText(_timerText, text); }
void ShopBundleIapPackageView::SetPowerUpRevertAmount(std::string_view text) {
    SetText(_powerUpRevertAmount, text);
}
void ShopBundleIapPackageView::SetPowerUpBombAmount(std::string_view text) {
    SetText(_powerUpBombAmount, text);
}
void ShopBundleIapPackageView::SetPowerUpShuffleAmount(std::string_view text) {
    SetText(_powerUpShuffleAmount, text);
}
void ShopBundleIapPackageView::SetBannerVisible(bool visible) { SetActive(_banner, visible); }
void ShopBundleIapPackageView::SetTimerVisible(bool visible) { SetActive(_timerGroup, visible); }
void ShopBundleIapPackageView::SetMatchBarGrpVisible(bool visible) {
    // One flag drives all three groups: true gives on, off, off and false gives off, on, on. Until
    // the first call the groups keep their authored state, so a plain bundle needs the call with
    // false as well.
    SetActive(_matchBarGrp, visible);
    SetActive(_coinsGrp, !visible);
    SetActive(_powerUpGrp, !visible);
}
void ShopBundleIapPackageView::SetBackgroundImage(engine::ui::SpritePtr sprite) {
    if (!_backgroundImage) return;
    // Taken before the move below, because afterwards the parameter can no longer be relied on to
    // tell whether a picture was passed.
    const bool present = static_cast<bool>(sprite);
    _backgroundImage->SetSprite(std::move(sprite));
    // Follows the sprite both ways: a call without one switches the image object off, and a later
    // call with one switches it on again.
    _backgroundImage->GetGameObject().SetActive(present);
}
IButton& ShopBundleIapPackageView::BuyButton() const {
    return Required(_buyButton, "ShopBundleIapPackageView", "_buyButton");
}
void ShopBundleIapPackageView::SetVisible(bool visible) { GetGameObject().SetActive(visible); }
void ShopBundleIapPackageView::SetRemoveAdsVisible(bool visible) { SetActive(_noAdsGrp, visible); }

void ShopIgpPackageView::DescribeFields(engine::scene::FieldList<ShopIgpPackageView>& fields) {
    fields.Add("_tittle", &ShopIgpPackageView::_tittle)
        .Add("_icon", &ShopIgpPackageView::_icon)
        .Add("_buyButton", &ShopIgpPackageView::_buyButton);
}
void ShopIgpPackageView::SetTittle(std::string_view text) { SetText(_tittle, text); }
// Unlike SetBackgroundImage, this leaves the object's active state alone, so passing no sprite
// does not hide the icon object.
void ShopIgpPackageView::SetIcon(engine::ui::SpritePtr sprite) {
    if (_icon) _icon->SetSprite(std::move(sprite));
}
IButton& ShopIgpPackageView::BuyButton() const {
    return Required(_buyButton, "ShopIgpPackageView", "_buyButton");
}

void ShopEnergyIgpPackageView::DescribeFields(engine::scene::FieldList<ShopEnergyIgpPackageView>& fields) {
    fields.Add("_energyAmountText", &ShopEnergyIgpPackageView::_energyAmountText)
        .Add("_buyButton", &ShopEnergyIgpPackageView::_buyButton);
}
void ShopEnergyIgpPackageView::SetEnergyAmount(int value) {
    SetText(_energyAmountText, Formatter::PlusAmount(value));
}
// The price is the caption of the buy button and has no text field of its own. A missing
// _buyButton therefore throws here, while SetEnergyAmount just skips a missing text.
void ShopEnergyIgpPackageView::SetCost(int value) {
    BuyButton().SetText(Formatter::Coins(value, false, true));
}
IButton& ShopEnergyIgpPackageView::BuyButton() const {
    return Required(_buyButton, "ShopEnergyIgpPackageView", "_buyButton");
}

// The strings have to match the authored spelling letter for letter, "_clainButton" included. A
// name the data does not know would leave the handle empty and make ClaimButton throw.
void ShopDailyRewardsView::DescribeFields(engine::scene::FieldList<ShopDailyRewardsView>& fields) {
    fields.Add("_dailyRewardsText", &ShopDailyRewardsView::_dailyRewardsText)
        .Add("_clainButton", &ShopDailyRewardsView::_clainButton)
        .Add("_adReactiveButton", &ShopDailyRewardsView::_adReactiveButton)
        .Add("_notificationIcon", &ShopDailyRewardsView::_notificationIcon);
}
void ShopDailyRewardsView::SetDailyRewardsText(std::string_view text) { SetText(_dailyRewardsText, text); }
// Reads the text back from the component, as the view keeps no copy. A missing text throws here
// although SetDailyRewardsText ignores it.
const std::string& ShopDailyRewardsView::DailyRewardsText() const {
    return Required(_dailyRewardsText, "ShopDailyRewardsView", "_dailyRewardsText").GetText();
}
void ShopDailyRewardsView::SetNotificationIconVisible(bool visible) { SetActive(_notificationIcon, visible); }
void ShopDailyRewardsView::SetVisible(bool visible) { GetGameObject().SetActive(visible); }
IButton& ShopDailyRewardsView::ClaimButton() const {
    return Required(_clainButton, "ShopDailyRewardsView", "_clainButton");
}
AdReactiveButton& ShopDailyRewardsView::AdButton() const {
    return Required(_adReactiveButton, "ShopDailyRewardsView", "_adReactiveButton");
}

}  // namespace qf
