/*
 * Follows coins and lives from their saved records through the HUD models and presenters to the
 * widgets' texts, and taps on the widgets through to the panel service. The fixture writes a JSON
 * template into a temporary folder, instantiates it and connects its two views to presenters.
 * Tests then change the persistences or the hand-set energy values and read the texts back.
 * Changed amounts reach the widgets only after a model update or a scene-initialised event, so a
 * test must trigger one before expecting them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/ui/UiTesting.h"
#include "game/economy/currencies/CurrenciesPersistence.h"
#include "game/economy/energy/EnergyPersistence.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/shop/ShopPanelView.h"
#include "game/ui/formatting/InlineSprites.h"
#include "game/ui/formatting/LocalizedTerms.h"
#include "game/ui/hud/HudModels.h"
#include "game/ui/hud/HudPresenters.h"
#include "game/ui/panels/IPanelPresenter.h"
#include "tests/game/foundation/FoundationTestDoubles.h"
#include "tests/game/ui/WidgetTestWorld.h"

namespace qf::widgettesting {
namespace {

using engine::rx::ReactiveProperty;
using engine::rx::ReadOnlyReactiveProperty;

// The literal picks the property's type: Property(0.0) holds a double, Property(0) an int and
// Property(false) a bool. A plain 0 would not fit a member that holds a double.
template <class T>
std::shared_ptr<ReactiveProperty<T>> Property(T value) {
    return std::make_shared<ReactiveProperty<T>>(value);
}

// Lives and both countdowns set by hand.
class SetEnergyModel : public IEnergyModel {
  public:
    // The lives come from outside, so the fixture can pass in the persistence's own property and
    // SetLives changes this model too.
    explicit SetEnergyModel(ReadOnlyReactiveProperty<int> lives) : _lives(std::move(lives)) {}
    ReadOnlyReactiveProperty<double> SecondsLeftToRefill() const override {
        return engine::rx::ToReadOnly(SecondsLeft);
    }
    ReadOnlyReactiveProperty<int> CurrentAmount() const override { return _lives; }
    int MaxEnergy() const override { return 5; }
    bool HasEnergy() const override { return true; }
    int LevelEnergyCost() const override { return 1; }
    void RemoveEnergy(int) override {}
    void AddEnergy(int, bool) override {}
    // Repeats the 5 of MaxEnergy, so the two must change together: five lives are full, three are
    // not.
    bool GetEnergyFull() const override { return _lives->Value() >= 5; }
    long long GetSecondsLeftToFullRefill() const override { return 0; }

    std::shared_ptr<ReactiveProperty<double>> SecondsLeft = Property(0.0);

  private:
    ReadOnlyReactiveProperty<int> _lives;
};

// Nothing counts down here. Active and Left are independent, so a test has to set both to describe
// a window.
class SetDiscountedEnergyModel : public IDiscountedEnergyModel {
  public:
    void AddSeconds(long long) override {}
    ReadOnlyReactiveProperty<bool> IsActive() const override { return engine::rx::ToReadOnly(Active); }
    ReadOnlyReactiveProperty<double> SecondsLeft() const override { return engine::rx::ToReadOnly(Left); }

    std::shared_ptr<ReactiveProperty<bool>> Active = Property(false);
    std::shared_ptr<ReactiveProperty<double>> Left = Property(0.0);
};

// Fills the third place in the energy facade with constant values. Both refill permissions share
// one flag that stays false.
class IdleRefillModel : public IEnergyRefillModel {
  public:
    ReadOnlyReactiveProperty<double> SecondsLeftToAdRefillCooldownReset() const override {
        return engine::rx::ToReadOnly(_seconds);
    }
    ReadOnlyReactiveProperty<int> AdRefillsDoneToday() const override {
        return engine::rx::ToReadOnly(_count);
    }
    ReadOnlyReactiveProperty<bool> CanRefillWithAd() const override { return engine::rx::ToReadOnly(_flag); }
    ReadOnlyReactiveProperty<bool> CanRefillWithCoins() const override {
        return engine::rx::ToReadOnly(_flag);
    }
    int RefillCost() const override { return 0; }
    void GiveAdRewardRefill() override {}
    void PurchaseRefillWithCoins() override {}

  private:
    std::shared_ptr<ReactiveProperty<double>> _seconds = Property(0.0);
    std::shared_ptr<ReactiveProperty<int>> _count = Property(0);
    std::shared_ptr<ReactiveProperty<bool>> _flag = Property(false);
};

// The "ref" entries join each view to its texts and button by the ids given in the same template.
// The texts turn raycastTarget off, so a press on a widget lands on the button's image and not on
// the label over it. The widgets sit 600 apart and are 300 wide, so they cannot overlap and a tap
// meets one of them.
constexpr const char* kHudTemplate = R"({"objects": [{"name": "Hud", "components": [{"type": "RectTransform"},
  {"type": "Canvas"}], "children": [
  {"name": "Coins", "components": [
     {"type": "RectTransform", "fields": {"anchoredPosition": [-300, 0], "sizeDelta": [300, 100]}},
     {"type": "Image", "id": "coinsImage"},
     {"type": "ReactiveButton", "id": "coinsButton", "fields": {"targetGraphic": {"ref": "coinsImage"}}},
     {"type": "HudCoinsView", "id": "coins", "fields": {"_coinsAmountText": {"ref": "coinsText"}, "_button": {"ref": "coinsButton"}}}],
   "children": [{"name": "Amount", "components": [{"type": "RectTransform"}, {"type": "Text", "id": "coinsText",
     "fields": {"raycastTarget": false}}]}]},
  {"name": "Energy", "components": [
     {"type": "RectTransform", "fields": {"anchoredPosition": [300, 0], "sizeDelta": [300, 100]}},
     {"type": "Image", "id": "energyImage"},
     {"type": "ReactiveButton", "id": "energyButton", "fields": {"targetGraphic": {"ref": "energyImage"}}},
     {"type": "HudEnergyView", "id": "energy", "fields": {"_energyText": {"ref": "livesText"},
       "_timeLeftText": {"ref": "timeText"}, "_button": {"ref": "energyButton"}}}],
   "children": [{"name": "Lives", "components": [{"type": "RectTransform"}, {"type": "Text", "id": "livesText",
     "fields": {"raycastTarget": false}}]},
     {"name": "Time", "components": [{"type": "RectTransform"}, {"type": "Text", "id": "timeText",
     "fields": {"raycastTarget": false}}]}]}]}]})";

// The coin and lives widgets over the real HUD models and persistences, with the energy
// models' values set by hand.
class HudTest : public WidgetWorld {
  protected:
    // The folder becomes the scene manager's content root, and the base class deletes it at the
    // end. The template must be written before it is loaded, and the bindings must be in place
    // before the first Resolve below.
    HudTest() : WidgetWorld(MakeFolder()) {
        BindRootServices();
        Write("templates/Hud.json", kHudTemplate);
        auto& hud = manager->Instantiate(manager->LoadTemplate("templates/Hud.json"));
        // The search result is dereferenced unchecked, so the template has to contain both views.
        coinsView = detail::Unowned(*hud.GetComponentInChildren<HudCoinsView>());
        energyView = detail::Unowned(*hud.GetComponentInChildren<HudEnergyView>());

        container->Bind<ISceneManagementService>().FromInstance(
            std::static_pointer_cast<ISceneManagementService>(scenes));
        auto currencies = std::make_shared<CurrenciesPersistence>(coinsRecord, logger);
        container->BindInterfacesTo<CurrenciesPersistence>().FromInstance(currencies);
        energyPersistence = std::make_shared<EnergyPersistence>(energyRecord);
        container->Bind<IEnergyPersistence>().FromInstance(
            std::static_pointer_cast<IEnergyPersistence>(energyPersistence));
        DelayedHudModelInstaller().InstallBindings(*container);
        BindInterfacesAsSingleTo<HudCoinPresenter::Factory>(*container);

        // Shares the lives property with the persistence bound above, so the energy model and the
        // record cannot disagree about the amount.
        energyModel =
            std::make_shared<SetEnergyModel>(engine::rx::ToReadOnly(energyPersistence->CurrentAmount()));
        auto facade =
            std::make_shared<EnergyFacade>(energyModel, discounted, std::make_shared<IdleRefillModel>());
        // Built by hand, unlike the coin presenter, so that the facade can carry the test's energy
        // models; the fixture therefore calls Initialize itself.
        energyPresenter = std::make_shared<HudEnergyPresenter>(energyView, rootScope, facade,
                                                               container->Resolve<IHudEnergyModel>());
        energyPresenter->Initialize();
        coinPresenter = container->Resolve<IHudCoinPresenterFactory>()->Create(coinsView, rootScope);
    }

    std::string Lives() const { return std::string(energyView->EnergyAmountText()->GetText()); }
    std::string Time() const { return std::string(energyView->NextRefillText()->GetText()); }
    std::string Coins() const { return std::string(coinsView->CoinsAmountText()->GetText()); }
    // Changes the stored amount and not the widget, whose text may lag behind.
    void SetLives(int lives) { energyPersistence->CurrentAmount()->Set(lives); }

    // Filled in a member initialiser, so the amount is there before the constructor body builds
    // the persistence on it. Five digits would show any grouping.
    std::shared_ptr<CurrenciesSavegame> coinsRecord = [] {
        auto record = CurrenciesSavegame::Create();
        record->Currencies.insert_or_assign(CurrencyType::Coins, 12345);
        return record;
    }();
    std::shared_ptr<EnergySavegame> energyRecord = EnergySavegame::Create(3);
    std::shared_ptr<EnergyPersistence> energyPersistence;
    std::shared_ptr<doubles::FakeSceneManagementService> scenes =
        std::make_shared<doubles::FakeSceneManagementService>();
    std::shared_ptr<SetEnergyModel> energyModel;
    std::shared_ptr<SetDiscountedEnergyModel> discounted = std::make_shared<SetDiscountedEnergyModel>();
    std::shared_ptr<HudCoinsView> coinsView;
    std::shared_ptr<HudEnergyView> energyView;
    std::shared_ptr<HudEnergyPresenter> energyPresenter;
    std::shared_ptr<HudCoinPresenter> coinPresenter;
};

// One row of inputs and expected texts. While the window is on, its seconds are the ones shown:
// 600 to the next life with 90 of window gives "1:30", not "10:00".
struct LivesCase {
    const char* name;
    int lives;
    double secondsToNextLife;
    bool window;
    double windowSeconds;
    std::string livesText;
    std::string timeText;
};

TEST_F(HudTest, TheLivesWidgetShowsLivesAndTheNextLifeOrTheInfiniteSignAndTheWindow) {
    // 125 seconds are 2 minutes and 5 seconds, with the seconds padded to two digits: "2:05". Full
    // lives replace the countdown with a word.
    const std::vector<LivesCase> cases{
        {"three lives", 3, 125, false, 0, "3", "2:05"},
        {"full", 5, 0, false, 0, "5", LocalizedTerms::full()},
        {"a window", 2, 600, true, 90, InlineSprites::Infinite(), "1:30"},
        // The minutes count the whole hour rather than dropping it.
        {"an hour of window", 2, 600, true, 3600, InlineSprites::Infinite(), "60:00"},
    };
    for (const LivesCase& c : cases) {
        // The rows share one fixture, so each sets all its inputs again and the trace names the
        // row that failed.
        SCOPED_TRACE(c.name);
        SetLives(c.lives);
        // Carries the new lives to the widget without a scene event; otherwise the second row
        // would still show 3.
        container->Resolve<IHudEnergyModel>()->Update();
        energyModel->SecondsLeft->Set(c.secondsToNextLife);
        discounted->Left->Set(c.windowSeconds);
        // Switched after the seconds are set, so the row's own countdown is already there when the
        // window opens.
        discounted->Active->Set(c.window);
        EXPECT_EQ(Lives(), c.livesText);
        EXPECT_EQ(Time(), c.timeText);
    }
}

// The first amounts show without any scene event; it is later changes that wait. One event then
// releases coins and lives together.
TEST_F(HudTest, TheCountersLagUntilASceneHasInitialised) {
    EXPECT_EQ(Coins(), "12345");  // no grouping, no icon
    EXPECT_EQ(Lives(), "3");
    // The fixture binds one persistence instance under its interfaces, so this write reaches the
    // amount the HUD reads.
    container->Resolve<ICheatCurrenciesPersistence>()->SetAmount(99, CurrencyType::Coins);
    SetLives(1);
    EXPECT_EQ(Coins(), "12345");
    EXPECT_EQ(Lives(), "3");
    scenes->SceneInitialized->OnNext({});
    EXPECT_EQ(Coins(), "99");
    EXPECT_EQ(Lives(), "1");
}

// Stands in for the shop panel: counts how often the panel service opens it.
class CountingPanel : public IPanelPresenter {
  public:
    // The view type is how a test tells the service which panel this object stands for.
    explicit CountingPanel(std::type_index viewType) : _viewType(viewType) {}
    void Open() override { ++Opened; }
    void Close() override {}
    std::type_index ViewType() const override { return _viewType; }
    // Already complete, so a caller that awaits the close is not held up.
    engine::task::Task<> CloseAsync() override { return engine::task::CompletedTask(); }

    int Opened = 0;

  private:
    std::type_index _viewType;
};

TEST_F(HudTest, TappingTheCoinWidgetOpensTheShopAndTappingTheLivesWidgetDoesNothing) {
    CountingPanel shop(typeid(ShopPanelView));
    // A second panel, so the test would also notice a tap that opened the wrong one.
    CountingPanel other(typeid(PanelView));
    panels->Register(shop, *rootScope);
    panels->Register(other, *rootScope);
    // The test runs no frames, so the layout is brought up to date by hand before the presses need
    // the widgets' places.
    ui->UpdateLayout();
    ASSERT_TRUE(engine::ui::PressByPath("Hud/Coins", *ui, *manager).Reached);
    EXPECT_EQ(shop.Opened, 1);
    // Checking Reached separates a tap that landed and did nothing from one that missed the
    // widget.
    ASSERT_TRUE(engine::ui::PressByPath("Hud/Energy", *ui, *manager).Reached);
    EXPECT_EQ(shop.Opened, 1);
    EXPECT_EQ(other.Opened, 0);
    // The panels are locals registered by reference and die before the fixture's destructor runs,
    // so the scope that holds their registrations has to end first.
    rootScope->Dispose();
}

}  // namespace
}  // namespace qf::widgettesting
