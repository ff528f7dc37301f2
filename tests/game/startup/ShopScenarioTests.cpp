/*
 * Buys, restarts and opens panels in the whole running game, then checks balances, purchase
 * counters, files on disk and which panels show. The fixture boots to the main scene before a test
 * body runs, and a test acts either by pressing widgets or by calling a model directly. Effects
 * land over later frames, so results are read after RunFrames. The helpers look everything up anew
 * in the world on each call, which keeps them valid after a test has shut the game down and
 * started it again over the same folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/services/LocalStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTesting.h"
#include "game/economy/currencies/ICurrenciesPersistence.h"
#include "game/economy/energy/IEnergyModel.h"
#include "game/economy/transactions/ITransactionProcessor.h"
#include "game/economy/transactions/IapProduct.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/shop/ShopModel.h"
#include "game/shop/ShopPanelView.h"
#include "game/shop/panels/ShopPanelPresenters.h"
#include "game/shop/panels/ShopViews.h"
#include "game/shop/persistence/IIapPersistence.h"
#include "game/shop/purchase/StorePurchaseService.h"
#include "game/ui/panels/IPanelManagementService.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

// The authored game with the authored shop and the local store in the test's backend folder.
class ShopScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }

    void Start() {
        // Written before Boot, so the prices are on disk when the game starts. Only the prices
        // file is rewritten here; a purchases file in the same folder stays as the last run or the
        // test left it.
        WriteText(world.BackendPath() / engine::services::LocalStore::PricesFileName,
                  ReadDefaultStorePrices(AuthoredContent()).dump());
        world.Boot();
        ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    }

    // Panels live under whatever holds the root context's templates: the full path of one.
    std::string PathOf(const char* panel, const char* inside) {
        engine::scene::GameObject* object = world.Scenes().Find(panel);
        if (!object) return std::string("<no ") + panel + ">";
        std::string path = object->Name();
        // Walks up to the root and puts each parent in front: for a panel P under B under A, the
        // path grows from P to B/P to A/B/P, and the inside part is appended last.
        for (auto* parent = object->GetTransform().Parent(); parent; parent = parent->Parent())
            path = parent->GetGameObject().Name() + "/" + path;
        return path + "/" + inside;
    }
    std::string List() { return PathOf("ShopPanel", "Panel/Content/Viewport/List"); }

    std::shared_ptr<IShopModel> Shop() { return world.SavegameContainer()->Resolve<IShopModel>(); }
    int Coins() {
        return world.SavegameContainer()
            ->Resolve<ICurrenciesPersistence>()
            ->GetCurrency(CurrencyType::Coins)
            ->Value();
    }

    // What the shop list shows, top to bottom: each item's name, or its coin text for coin
    // packages, and "more offers" for the button.
    std::vector<std::string> ShownItems() {
        std::vector<std::string> shown;
        engine::scene::GameObject* list = world.Scenes().Find(List());
        // One marker entry instead of an empty list, so a shop that never opened can't be mistaken
        // for a shop with no items.
        if (!list) return {"<no list>"};
        for (std::size_t i = 0; i < list->GetTransform().ChildCount(); ++i) {
            engine::scene::GameObject& item = list->GetTransform().GetChild(i).GetGameObject();
            if (!item.ActiveInHierarchy()) continue;
            // The object name is tested first, then a Name child, then an Amount child; an item
            // with none of them is left out of the result.
            if (item.Name() == "MoreOffers") {
                shown.push_back("more offers");
            } else if (auto* name = item.GetTransform().Find("Name")) {
                shown.push_back(name->GetGameObject().GetComponent<engine::ui::Text>()->GetText());
            } else if (auto* amount = item.GetTransform().Find("Amount")) {
                shown.push_back(amount->GetGameObject().GetComponent<engine::ui::Text>()->GetText());
            }
        }
        return shown;
    }

    std::string ItemPath(std::size_t index) {
        engine::scene::GameObject* list = world.Scenes().Find(List());
        return List() + "/" + list->GetTransform().GetChild(index).GetGameObject().Name();
    }

    bool PanelVisible(const char* name) {
        engine::scene::GameObject* panel = world.Scenes().Find(name);
        return panel && panel->ActiveInHierarchy();
    }

    int PurchaseCount(int iapId) {
        return world.SavegameContainer()->Resolve<IIapPersistence>()->GetPurchasedAmount(iapId)->Value();
    }

    // Reads the file on each call, so it shows what the store has written so far. With no file yet
    // the result is an empty object.
    nlohmann::json StoreFile() {
        auto text = ReadText(world.BackendPath() / engine::services::LocalStore::PurchasesFileName);
        return text ? nlohmann::json::parse(*text) : nlohmann::json::object();
    }

    // Opens the shop from the main screen's coin widget and taps the first coin package's price.
    void BuyFirstCoinPackage() {
        ASSERT_TRUE(world.Press("MainScreenCanvas/HudCoins").Reached);
        world.Game().RunFrames(40);
        engine::scene::GameObject* list = world.Scenes().Find(List());
        ASSERT_TRUE(list);
        // Offers first, hidden while the shop is minimised; the first coin package follows them.
        engine::scene::Transform* buy = nullptr;
        for (std::size_t i = 0; i < list->GetTransform().ChildCount() && !buy; ++i) {
            engine::scene::GameObject& item = list->GetTransform().GetChild(i).GetGameObject();
            if (item.ActiveInHierarchy() && item.GetComponent<ShopCoinIapPackageView>())
                buy = item.GetTransform().Find("BuyButton");
        }
        ASSERT_TRUE(buy);
        // The tap goes to screen coordinates, so the layout is brought up to date before the
        // button's centre is computed.
        world.Game().Ui().UpdateLayout();
        world.Game().Ui().Tap(engine::ui::ScreenCenterOf(buy->GetGameObject()));
        world.Game().RunFrames(40);
    }

    // Counts the matching source parameters over the events recorded in this world. The record
    // carries on through a restart: one purchase before and one after it make 2.
    std::size_t Transactions(const std::string& source) {
        std::size_t count = 0;
        for (const auto& event : world.AnalyticsEvents("economy_transaction")) {
            for (const auto& parameter : event["parameters"])
                if (parameter["name"] == "source" && parameter["value"] == source) ++count;
        }
        return count;
    }

    // Declared before world, so it is constructed first and destroyed last and is in place for
    // whatever the game logs from boot to shutdown.
    AppLogCapture log;
    GameWorld world{GameWorld::WithConsent()};
};

TEST_F(ShopScenarioTest, AFreshGameRunsTheOneDayOfferFromNowAndTheShopListsItsPackagesInOrder) {
    const auto offers = Shop()->ProgressionOfferPackages();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_TRUE(offers[0]->Enabled()->Value());
    // 86400 seconds are 24 hours; the tolerance of one second covers the time that has passed
    // since the offer began during start-up.
    EXPECT_NEAR(offers[0]->SecondsLeft()->Value(), 86400.0, 1.0);
    const auto savegame = world.Savegames()->Savegame();
    ASSERT_TRUE(savegame->Data->Iaps->ProgressionOffers.contains(8));
    EXPECT_EQ(savegame->Data->Iaps->ProgressionOffers.find(8)->second.State,
              ProgressionOfferState::InProgress);

    ASSERT_TRUE(world.Press("MainScreenCanvas/HudCoins").Reached);
    world.Game().RunFrames(40);
    ASSERT_TRUE(PanelVisible("ShopPanel"));
    EXPECT_FALSE(Shop()->Expanded()->Value());
    EXPECT_EQ(ShownItems(), (std::vector<std::string>{"500", "1 200", "2 500", "more offers"}));

    world.Press((List() + "/MoreOffers").c_str());
    world.Game().RunFrames(2);
    // Expanding puts four offers on top and two more coin packages at the end, 4 + 3 + 2 = 9
    // items, and the button is gone.
    EXPECT_EQ(ShownItems(),
              (std::vector<std::string>{"No ads forever", "One-day offer", "Starter bundle", "Agent bundle",
                                        "500", "1 200", "2 500", "6 500", "14 000"}));
    EXPECT_TRUE(log.Of(LogKind::Error).empty());
}

TEST_F(ShopScenarioTest, ABoughtCoinPackageIsGrantedOnceRecordedSavedConfirmedAndThankedForOnce) {
    BuyFirstCoinPackage();
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(PurchaseCount(1), 1);
    EXPECT_EQ(Transactions("IapPurchase"), 1u);
    EXPECT_TRUE(PanelVisible("PurchaseCompletedPanel"));
    EXPECT_FALSE(PanelVisible("ShopPanel")) << "the thanks close every other panel";
    const auto store = StoreFile();
    EXPECT_TRUE(store["pending"].empty());
    ASSERT_EQ(store["confirmed"].size(), 1u);
    // Read while the game is still running, so the grant must have been written with the purchase
    // and not only at shutdown.
    const auto saved = nlohmann::json::parse(*ReadText(world.MainSavegame()));
    EXPECT_EQ(saved["Data"]["Currencies"]["Currencies"]["0"], 500) << saved["Data"]["Currencies"].dump();

    world.Press(PathOf("PurchaseCompletedPanel", "Panel/Content/ContinueButton").c_str());
    world.Game().RunFrames(60);
    EXPECT_FALSE(PanelVisible("PurchaseCompletedPanel"));
    EXPECT_TRUE(log.Of(LogKind::Error).empty());
}

TEST_F(ShopScenarioTest, APurchaseTheStoreDeliversAgainAfterItsGrantIsNotGrantedTwiceButOneNeverGrantedIs) {
    BuyFirstCoinPackage();
    ASSERT_EQ(Coins(), 500);
    // As if the game had stopped between saving the grant and telling the store: the purchase is
    // pending again, and a second one was charged but never reached the game.
    auto store = StoreFile();
    // The confirmed purchase moves back to pending with its transaction id, next to one the game
    // has never seen; confirmed is emptied so that its size counts the next run alone.
    store["pending"] = store["confirmed"];
    store["pending"].push_back({{"storeId", "qf.coins.1200"}, {"transactionId", "local.never-granted"}});
    store["confirmed"] = nlohmann::json::array();
    world.Shutdown();
    WriteText(world.BackendPath() / engine::services::LocalStore::PurchasesFileName, store.dump());

    Start();
    world.Game().RunFrames(10);
    // 500 from before the restart plus 1200 for the purchase never granted makes 1700. Granting
    // the repeated one again would make 2200.
    EXPECT_EQ(Coins(), 1700);
    EXPECT_EQ(PurchaseCount(1), 1);
    EXPECT_EQ(PurchaseCount(2), 1);
    EXPECT_TRUE(StoreFile()["pending"].empty());
    // Both are confirmed: the repeated purchase pays nothing but still has to leave the pending
    // list.
    EXPECT_EQ(StoreFile()["confirmed"].size(), 2u);
    // One event from the first run and one from the second; the repeated purchase records none.
    EXPECT_EQ(Transactions("IapPurchase"), 2u);
}

TEST_F(ShopScenarioTest, UnknownAndAlreadyOwnedPurchasesGrantNothing) {
    world.Shutdown();
    // One unknown product and the same pack twice. The two pack entries differ in transaction id,
    // so the second can't be dismissed as a repeated delivery; it has to be refused because the
    // pack is owned.
    nlohmann::json store{{"pending",
                          {{{"storeId", "qf.nothing"}, {"transactionId", "local.a"}},
                           {{"storeId", "qf.noads.forever"}, {"transactionId", "local.b"}},
                           {{"storeId", "qf.noads.forever"}, {"transactionId", "local.c"}}}},
                         {"confirmed", nlohmann::json::array()}};
    WriteText(world.BackendPath() / engine::services::LocalStore::PurchasesFileName, store.dump());
    Start();
    world.Game().RunFrames(10);
    EXPECT_EQ(Coins(), 1000) << "the permanent pack pays once";
    EXPECT_EQ(PurchaseCount(9), 1);
    const auto after = StoreFile();
    // Only the unknown product stays pending, so the second pack purchase is cleared as well
    // although it granted nothing.
    ASSERT_EQ(after["pending"].size(), 1u) << "an unknown product waits for a catalogue that knows it";
    EXPECT_EQ(after["pending"][0]["storeId"], "qf.nothing");
    EXPECT_EQ(log.Of(LogKind::Error).size(), 1u);
}

TEST_F(ShopScenarioTest, TheRemoveAdsPackHidesEveryNoAdsBadgeForGood) {
    auto shop = Shop();
    std::vector<std::shared_ptr<IIapPackageModel>> all(shop->CoinIapPackages().begin(),
                                                       shop->CoinIapPackages().end());
    all.insert(all.end(), shop->BundleIapPackages().begin(), shop->BundleIapPackages().end());
    all.insert(all.end(), shop->OtherOffers().begin(), shop->OtherOffers().end());
    int badges = 0;
    for (const auto& model : all) badges += model->RemoveAdsVisible()->Value() ? 1 : 0;
    EXPECT_EQ(badges, 6);

    shop->OtherOffers()[0]->InitiatePurchase();
    world.Game().RunFrames(10);
    EXPECT_TRUE(world.SavegameContainer()->Resolve<IIapPersistence>()->NoAdsEnabled()->Value());
    for (const auto& model : all) EXPECT_FALSE(model->RemoveAdsVisible()->Value());
    EXPECT_FALSE(shop->OtherOffers()[0]->AvailableForPurchase()->Value()) << "bought for good";

    world.Shutdown();
    Start();
    EXPECT_TRUE(world.SavegameContainer()->Resolve<IIapPersistence>()->NoAdsEnabled()->Value());
    // Shop() is called again here because shop still points to a model of the game that was shut
    // down.
    EXPECT_FALSE(Shop()->CoinIapPackages()[2]->RemoveAdsVisible()->Value());
}

TEST_F(ShopScenarioTest, TwoPurchasesShowTheThanksTwiceAndCloseWithContinueInOneFrameTakesOneOffTheQueue) {
    std::shared_ptr<PurchaseCompletedPanelPresenter> thanks;
    // The presenters are bound under the shared panel contract, so the wanted one is picked out by
    // its dynamic type; the test needs it to read the queue length.
    for (const auto& presenter : world.SavegameContainer()->ResolveAll<IPanelPresenter>()) {
        if (auto found = std::dynamic_pointer_cast<PurchaseCompletedPanelPresenter>(presenter))
            thanks = found;
    }
    ASSERT_TRUE(thanks);
    auto transactions = world.SavegameContainer()->Resolve<ITransactionProcessor>();
    transactions->Process(TransactionData::DailyRewardFreeCoin(MakeItemList({{1, 20}})));
    world.Game().RunFrames(30);
    EXPECT_FALSE(PanelVisible("PurchaseCompletedPanel")) << "only store purchases are thanked for";

    for (const char* product : {"qf.coins.500", "qf.coins.1200"})
        transactions->Process(
            TransactionData::Iap(std::make_shared<IapProduct>(product, "t"), MakeItemList({{1, 5}})));
    world.Game().RunFrames(40);
    ASSERT_TRUE(PanelVisible("PurchaseCompletedPanel"));
    // The purchase on show still counts as queued, so the length is 2 and not 1.
    EXPECT_EQ(thanks->QueuedPurchases(), 2u);

    // No frame runs between the two presses, so both reach the same open panel. Together they must
    // take off one purchase, 2 to 1; taking one each would leave 0 and lose the second thanks.
    world.Press(PathOf("PurchaseCompletedPanel", "Panel/CloseButton").c_str());
    world.Press(PathOf("PurchaseCompletedPanel", "Panel/Content/ContinueButton").c_str());
    world.Game().RunFrames(60);
    EXPECT_EQ(thanks->QueuedPurchases(), 1u);
    EXPECT_TRUE(PanelVisible("PurchaseCompletedPanel")) << "shown again for the second purchase";

    world.Press(PathOf("PurchaseCompletedPanel", "Panel/Content/ContinueButton").c_str());
    world.Game().RunFrames(60);
    EXPECT_EQ(thanks->QueuedPurchases(), 0u);
    EXPECT_FALSE(PanelVisible("PurchaseCompletedPanel"));
}

TEST_F(ShopScenarioTest, TheEnergyShopRefillsForCoinsOrSendsToTheShopAndComesBackWhenCoinsAreShort) {
    auto savegame = world.SavegameContainer();
    auto panels = savegame->Resolve<IPanelManagementService>();
    // Energy is taken away first, so the 5 read at the end comes from the refill.
    savegame->Resolve<ICheatEnergyModel>()->RemovedAllLife();
    panels->Open<ShopEnergyPanelView>();
    world.Game().RunFrames(40);
    ASSERT_TRUE(PanelVisible("ShopEnergyPanel"));
    world.Press(PathOf("ShopEnergyPanel", "Panel/Content/BuyButton").c_str());
    world.Game().RunFrames(60);
    EXPECT_TRUE(PanelVisible("ShopPanel")) << "too few coins: the shop";
    EXPECT_FALSE(PanelVisible("ShopEnergyPanel"));
    panels->Close<ShopPanelView>();
    world.Game().RunFrames(60);
    EXPECT_TRUE(PanelVisible("ShopEnergyPanel")) << "back from the shop";

    // Enough for one refill. The test checks only that less than 500 is left, so it doesn't depend
    // on the exact price.
    savegame->Resolve<ICheatCurrenciesPersistence>()->SetAmount(500, CurrencyType::Coins);
    world.Press(PathOf("ShopEnergyPanel", "Panel/Content/BuyButton").c_str());
    world.Game().RunFrames(60);
    EXPECT_EQ(savegame->Resolve<IEnergyModel>()->CurrentAmount()->Value(), 5);
    EXPECT_LT(Coins(), 500);
    EXPECT_FALSE(PanelVisible("ShopEnergyPanel"));
}

TEST_F(ShopScenarioTest, TheBundlePopUpShowsOnlyABundleThatCanBeBoughtBoundToTheLastRequest) {
    auto savegame = world.SavegameContainer();
    auto offers = savegame->Resolve<IBundleOfferPanelModel>();
    // Ids that exist but belong to no bundle: 1 is a coin package, 8 the progression offer and 9
    // the remove-ads pack.
    for (int notABundle : {1, 8, 9}) {
        offers->ShowOffer(notABundle);
        world.Game().RunFrames(30);
        EXPECT_FALSE(PanelVisible("BundleOfferPanel")) << notABundle;
    }
    // Two requests with no frame in between; the panel must be bound to the later one, which the
    // counts below show: 7 bought once, 6 not at all.
    offers->ShowOffer(6);
    offers->ShowOffer(7);
    world.Game().RunFrames(40);
    ASSERT_TRUE(PanelVisible("BundleOfferPanel"));
    world.Press(PathOf("BundleOfferPanel", "Panel/Content/ShopBundleIapPackage/BuyButton").c_str());
    world.Game().RunFrames(40);
    EXPECT_EQ(PurchaseCount(7), 1);
    EXPECT_EQ(PurchaseCount(6), 0);

    world.Press(PathOf("PurchaseCompletedPanel", "Panel/Content/ContinueButton").c_str());
    world.Game().RunFrames(40);
    // Buys the other bundle, id 6, directly through the shop model, so that the last request below
    // asks for a bundle already owned.
    Shop()->BundleIapPackages()[0]->InitiatePurchase();
    world.Game().RunFrames(40);
    ASSERT_EQ(PurchaseCount(6), 1);
    world.Press(PathOf("PurchaseCompletedPanel", "Panel/Content/ContinueButton").c_str());
    world.Game().RunFrames(40);
    offers->ShowOffer(6);
    world.Game().RunFrames(40);
    EXPECT_FALSE(PanelVisible("BundleOfferPanel")) << "a bought starter bundle is gone for good";
}

}  // namespace
}  // namespace qf::startup_testing
