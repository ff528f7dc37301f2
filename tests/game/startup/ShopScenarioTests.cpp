#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/services/LocalStore.h"
#include "engine/ui/Text.h"
#include "game/economy/currencies/ICurrenciesPersistence.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/shop/ShopModel.h"
#include "game/shop/persistence/IIapPersistence.h"
#include "game/shop/purchase/StorePurchaseService.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

// The authored game with the authored shop and the local store in the test's backend folder.
class ShopScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }

    void Start() {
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
        if (!list) return {"<no list>"};
        for (std::size_t i = 0; i < list->GetTransform().ChildCount(); ++i) {
            engine::scene::GameObject& item = list->GetTransform().GetChild(i).GetGameObject();
            if (!item.ActiveInHierarchy()) continue;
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

    AppLogCapture log;
    GameWorld world{GameWorld::WithConsent()};
};

TEST_F(ShopScenarioTest, AFreshGameRunsTheOneDayOfferFromNowAndTheShopListsItsPackagesInOrder) {
    const auto offers = Shop()->ProgressionOfferPackages();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_TRUE(offers[0]->Enabled()->Value());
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
    EXPECT_EQ(ShownItems(),
              (std::vector<std::string>{"No ads forever", "One-day offer", "Starter bundle", "Agent bundle",
                                        "500", "1 200", "2 500", "6 500", "14 000"}));
    EXPECT_TRUE(log.Of(LogKind::Error).empty());
}

}  // namespace
}  // namespace qf::startup_testing
