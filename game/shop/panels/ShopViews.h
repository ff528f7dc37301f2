/*
 * Declares the components through which shop code shows packages, offers and daily rewards without
 * handling the scene objects itself. Each view holds handles to authored fields, takes display
 * values through setters and hands out its buttons for the caller to wire up. No view decides on a
 * price, an offer or a purchase. Texts arrive ready to show, except in ShopEnergyIgpPackageView,
 * which takes numbers and formats them itself.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/ui/buttons/AdReactiveButton.h"
#include "game/ui/buttons/ReactiveButton.h"

namespace engine::ui {
// Declaring Text and Image is enough here, since this header only names them in handles and
// pointers. Code that calls their members, such as ShopViews.cpp, includes the full headers.
class Text;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace qf {

// Authored fields: "_button".
class ShopMoreOffersButtonView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<ShopMoreOffersButtonView>& fields);
    IButton& Button() const;
    void SetVisible(bool visible);

  private:
    // Held as ReactiveButton but handed out as IButton, so callers depend on the interface and not
    // on the concrete button.
    engine::scene::Handle<ReactiveButton> _button;
};

// One coin package of the shop list. Authored fields: "_coinAmount", "_buyButton", "_noAdsGrp".
class ShopCoinIapPackageView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<ShopCoinIapPackageView>& fields);
    void SetCoinAmount(std::string_view text);
    IButton& BuyButton() const;
    void SetVisible(bool visible);
    void SetRemoveAdsVisible(bool visible);

  private:
    engine::scene::Handle<engine::ui::Text> _coinAmount;
    engine::scene::Handle<ReactiveButton> _buyButton;
    // Optional: SetRemoveAdsVisible has no effect while this is empty.
    engine::scene::Handle<engine::scene::GameObject> _noAdsGrp;
};

// An offer of the shop list and the single item of both offer pop-ups.
class ShopBundleIapPackageView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<ShopBundleIapPackageView>& fields);
    void SetCoinAmount(std::string_view text);
    void SetName(std::string_view text);
    void SetBannerText(std::string_view text);
    void SetTimerText(std::string_view text);
    // The power-up amount setters change text only. Whether _powerUpGrp is active is decided by
    // SetMatchBarGrpVisible.
    void SetPowerUpRevertAmount(std::string_view text);
    void SetPowerUpBombAmount(std::string_view text);
    void SetPowerUpShuffleAmount(std::string_view text);
    // Independent of SetBannerText: hiding the banner keeps its text, and setting the text does
    // not reveal the banner.
    void SetBannerVisible(bool visible);
    void SetTimerVisible(bool visible);
    // On: the match-bar group; off: the coins and power-up groups.
    void SetMatchBarGrpVisible(bool visible);
    // None clears the picture and hides it.
    void SetBackgroundImage(engine::ui::SpritePtr sprite);
    // The one bundle field that has to be authored before use: asking for it while it is empty
    // throws, whereas the setters pass over empty handles.
    IButton& BuyButton() const;
    void SetVisible(bool visible);
    void SetRemoveAdsVisible(bool visible);

    // The getters from here to MatchBarGroup return whatever the handle's Get yields and make no
    // check of their own, unlike BuyButton. Changes made through these pointers bypass the
    // setters.
    engine::scene::GameObject* Banner() const { return _banner.Get(); }
    engine::ui::Text* BannerTextComponent() const { return _bannerText.Get(); }
    engine::ui::Text* TimerTextComponent() const { return _timerText.Get(); }
    engine::ui::Text* NameComponent() const { return _name.Get(); }
    engine::ui::Text* CoinAmountComponent() const { return _coinAmount.Get(); }
    engine::scene::GameObject* TimerGroup() const { return _timerGroup.Get(); }
    engine::scene::GameObject* NoAdsGroup() const { return _noAdsGrp.Get(); }
    engine::scene::GameObject* MatchBarGroup() const { return _matchBarGrp.Get(); }

  private:
    engine::scene::Handle<engine::ui::Text> _name;
    engine::scene::Handle<engine::ui::Text> _coinAmount;
    engine::scene::Handle<engine::ui::Text> _bannerText;
    engine::scene::Handle<engine::ui::Text> _powerUpRevertAmount;
    engine::scene::Handle<engine::ui::Text> _powerUpBombAmount;
    engine::scene::Handle<engine::ui::Text> _powerUpShuffleAmount;
    engine::scene::Handle<ReactiveButton> _buyButton;
    engine::scene::Handle<engine::scene::GameObject> _banner;
    // Kept apart from _timerText so that the group can be switched without touching the text.
    engine::scene::Handle<engine::scene::GameObject> _timerGroup;
    engine::scene::Handle<engine::ui::Text> _timerText;
    engine::scene::Handle<engine::ui::Image> _backgroundImage;
    engine::scene::Handle<engine::scene::GameObject> _noAdsGrp;
    // SetMatchBarGrpVisible keeps this the opposite of _coinsGrp and _powerUpGrp. Switching it
    // directly through MatchBarGroup would leave the other two as they were.
    engine::scene::Handle<engine::scene::GameObject> _matchBarGrp;
    engine::scene::Handle<engine::scene::GameObject> _coinsGrp;
    engine::scene::Handle<engine::scene::GameObject> _powerUpGrp;
};

// A coin-priced package. Authored fields: "_tittle", "_icon", "_buyButton".
class ShopIgpPackageView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<ShopIgpPackageView>& fields);
    void SetTittle(std::string_view text);
    void SetIcon(engine::ui::SpritePtr sprite);
    IButton& BuyButton() const;

  private:
    engine::scene::Handle<engine::ui::Text> _tittle;
    engine::scene::Handle<engine::ui::Image> _icon;
    engine::scene::Handle<ReactiveButton> _buyButton;
};

// Authored fields: "_energyAmountText", "_buyButton".
class ShopEnergyIgpPackageView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<ShopEnergyIgpPackageView>& fields);
    void SetEnergyAmount(int value);
    void SetCost(int value);
    IButton& BuyButton() const;

  private:
    engine::scene::Handle<engine::ui::Text> _energyAmountText;
    engine::scene::Handle<ReactiveButton> _buyButton;
};

// Authored fields: "_dailyRewardsText", "_clainButton", "_adReactiveButton", "_notificationIcon".
class ShopDailyRewardsView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<ShopDailyRewardsView>& fields);
    void SetDailyRewardsText(std::string_view text);
    // Only switches the icon; deciding whether there is something to notify about is left to the
    // caller.
    void SetNotificationIconVisible(bool visible);
    void SetVisible(bool visible);
    // The claim and ad buttons are separate fields and the view does not choose between them, so
    // the caller decides which one to offer.
    IButton& ClaimButton() const;
    AdReactiveButton& AdButton() const;
    const std::string& DailyRewardsText() const;

  private:
    engine::scene::Handle<engine::ui::Text> _dailyRewardsText;
    engine::scene::Handle<ReactiveButton> _clainButton;
    // Handed out with its full type, not as IButton, so callers can use what AdReactiveButton
    // adds.
    engine::scene::Handle<AdReactiveButton> _adReactiveButton;
    engine::scene::Handle<engine::scene::GameObject> _notificationIcon;
};

}  // namespace qf
