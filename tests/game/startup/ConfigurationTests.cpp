/*
 * Checks that the game's configuration files are installed as a whole or refused with a message
 * naming the fault, and that the app configuration picks its store link and keys correctly. The
 * installer tests run one body over a table: each row changes the list of files or the text of
 * one, and states the expected message, or none for success. Small helpers build the broken texts
 * from the authored ones, so a row differs from valid content in little more than the fault it is
 * about. The remaining tests build AppConfig directly, with a fake platform and hand-made secrets,
 * and scan the authored files for keys.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/di/Container.h"
#include "engine/scene/ContentError.h"
#include "game/ads/IAdvertisementConfig.h"
#include "game/ads/max/IMaxConfig.h"
#include "game/analytics/IAnalyticsConfig.h"
#include "game/economy/IEnergyConfig.h"
#include "game/economy/igp/IgpCatalogue.h"
#include "game/economy/items/IItemCatalog.h"
#include "game/services/audio/IAudioConfig.h"
#include "game/services/haptics/VibrationSettings.h"
#include "game/services/notifications/IPushNotificationConfig.h"
#include "game/startup/composition/ConfigInstaller.h"
#include "game/startup/config/AppConfig.h"
#include "tests/game/startup/ContentFolder.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;

// The complete list, from which the rows below are derived by adding or leaving out entries. Once
// the installer requires a further configuration, it has to be added here, or the "authored" row
// stops with an "is missing" message.
const std::vector<std::string> AuthoredList{
    "config/AppConfig.json",       "config/AdvertisementConfig.json",
    "config/MaxConfig.json",       "config/AnalyticsConfig.json",
    "config/AudioConfig.json",     "config/EnergyConfig.json",
    "config/PlayerConfig.json",    "config/CharacterConfig.json",
    "config/CameraConfig.json",    "config/EnemyConfig.json",
    "config/ItemCatalog.json",     "config/IapCatalogue.json",
    "config/IgpCatalogue.json",    "config/DebugSavegameConfig.json",
    "config/VibrationConfig.json", "config/PushNotificationConfig.json"};

// The authored energy settings with one member replaced or added.
std::string Energy(const std::string& member, const std::string& value) {
    // The value is JSON text: "0" becomes a number and "[]" an empty array. Starting from the
    // authored file leaves the other members valid, so the message can be traced to the changed
    // one.
    auto document = nlohmann::json::parse(*ReadText(AuthoredContent() / "config/EnergyConfig.json"));
    // Replaces the member if it exists and adds it if not. "_maxEnergi" is therefore added beside
    // the intact "_maxEnergy", and the row meets the check for unknown members, not the one for
    // missing members.
    document[member] = nlohmann::json::parse(value);
    return document.dump();
}

// An entry that passes when it stands alone; listed twice, the second copy at index 1 is refused
// for repeating id 1.
constexpr const char* kCoinsEntry =
    R"({"_id": 1, "_item": {"_itemType": 0, "_currencyType": 0, "_discountedEnergyType": 1}, "_rewardIcon": ""})";

// The entries are pasted in as text, so several of them need their own commas in between.
std::string Catalog(const std::string& entries) {
    return R"({"_nextItemId": 9, "_itemsCatalog": [)" + entries + R"(], "_20CoinDto": []})";
}

// The authored mediation settings with one member replaced.
std::string MaxConfigWith(const std::string& member) {
    std::ifstream file(AuthoredContent() / "config/MaxConfig.json");
    auto document = nlohmann::ordered_json::parse(file);
    // The argument is a bare name and value, such as "_retryIntervals": [5, 0]; the braces added
    // here make it an object that can be parsed.
    auto replacement = nlohmann::ordered_json::parse("{" + member + "}");
    // Replaces each named member whole and merges nothing. An ad unit given as {"_enabled": true}
    // thus loses its Android id, which is the very fault that the "adUnitMemberMissing" row needs.
    for (auto& [key, value] : replacement.items()) document[key] = value;
    return document.dump();
}

// The authored shop catalogue with one pointer's value replaced ("/_coinPackages/1/_storeId").
std::string IapCatalogueWith(const std::string& pointer, const std::string& value) {
    std::ifstream file(AuthoredContent() / "config/IapCatalogue.json");
    auto document = nlohmann::ordered_json::parse(file);
    // The pointer walks through members and array positions, counted from 0, so
    // "/_coinPackages/2/_storeId" is the third package. The value is JSON text, and a string has
    // to bring its own quotes. A pointer to a member that does not exist would add it instead of
    // replacing one.
    document[nlohmann::ordered_json::json_pointer(pointer)] = nlohmann::ordered_json::parse(value);
    return document.dump();
}

// One row of the installer table: what is listed, which files differ from the authored ones, and
// how the installation has to end.
struct ConfigCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits.
    const char* name;
    // Handed to the installer as it stands; doubled and empty entries are cases of their own.
    std::vector<std::string> entries;
    // Path in the content folder and the full new text; it overwrites the authored copy or adds a
    // file.
    std::map<std::string, std::string> files;
    // Empty: the installation succeeds.
    std::string error;
    // Counted on success and on failure alike. A thrown error is not logged in these rows; an
    // empty list entry is logged once.
    int errorLogs = 0;
};

// Each row gets a new fixture with its own content folder, so a file broken for one row does not
// reach the next.
class ConfigInstallerTest : public ::testing::TestWithParam<ConfigCase> {
  protected:
    // The installer is itself loaded from a template, so the installers folder is needed beside
    // the configurations.
    ConfigInstallerTest() {
        content.CopyAuthored("config");
        content.CopyAuthored("installers");
    }

    ContentFolder content;
    // Exists before the test body starts, so it also catches what is logged while the template
    // loads.
    AppLogCapture log;
};

TEST_P(ConfigInstallerTest, BindsEachConfigurationOnceOrNamesWhatIsWrong) {
    const ConfigCase& test = GetParam();
    // Has to come before the installation, which reads the texts from this folder.
    for (const auto& [file, text] : test.files) content.Write(file, text);
    auto& installer =
        *content.scenes->LoadTemplate("installers/ConfigInstaller.json").GetComponent<ConfigInstaller>();
    // Stands outside the try block below, so the expected errors have to come from InstallBindings
    // and not from setting the list.
    installer.SetScriptableObjects(test.entries);
    auto container = engine::di::Container::Create();

    if (test.error.empty()) {
        installer.InstallBindings(*container);
        // From here on the numbers and texts are those of the authored files; a change to that
        // content has to be made here too.
        EXPECT_EQ(container->Resolve<IAppConfig>()->SupportEmail(), "support@quietfloors.example");
        EXPECT_EQ(container->Resolve<IAdvertisementConfig>()->InterstitialsShowInterval(), 2);
        const auto energy = container->Resolve<IEnergyConfig>();
        EXPECT_EQ(energy->MaxEnergy(), 5);
        EXPECT_EQ(energy->RefillTimeInMinutes(), 30);
        EXPECT_EQ(energy->EnergyAmountPerRefill(), 1);
        EXPECT_EQ(energy->MaxAdRefillPerDay(), 3);
        const auto items = container->Resolve<IItemCatalog>();
        // The energy settings name items by id, and those ids are defined in another file. Looking
        // them up in the catalogue shows that the two files fit together, which neither file can
        // show by itself.
        EXPECT_EQ(items->GetItem(energy->OneEnergy().Id()).GetItem().GetItemType(), ItemType::Energy);
        // at(0) has an entry to return because an empty refill price is refused, as the
        // "emptyRefillPrice" row checks.
        EXPECT_EQ(items->GetItem(energy->EnergyRefillCost()->at(0).Id()).GetItem().GetItemType(),
                  ItemType::Currencies);
        EXPECT_EQ(items->GetItemsOfType(ItemType::DiscountedEnergy).size(), 3u);
        // The same check across files for the shop: what an energy package costs has to be a
        // currency in the item catalogue.
        for (const auto& package : container->Resolve<IIgpCatalogue>()->EnergyShopPackages())
            EXPECT_EQ(items->GetItem(package->Payment().Id()).GetItem().GetItemType(), ItemType::Currencies);
        auto max = container->Resolve<IMaxConfig>();
        // Asks just for some text, so the result does not depend on which key is configured.
        EXPECT_FALSE(max->SdkKey().empty());
        EXPECT_EQ(max->GetRetryInterval(7), 30);
        EXPECT_TRUE(max->RewardedAdUnit().Enabled());
        EXPECT_EQ(max->BannerPosition(), engine::services::BannerPosition::BottomCenter);
        EXPECT_NE(container->Resolve<IAudioConfig>()->AudioMixer(), nullptr);
        EXPECT_EQ(container->Resolve<IVibrationConfig>()->MatchTilesVibration()->VibrateAmplitude(), 180);
        auto notifications = container->Resolve<IPushNotificationConfig>();
        EXPECT_EQ(notifications->ChannelId(), "quiet_floors_reminders");
        // The types are written out by hand, so a new one is covered only after it is added here.
        // The type is printed on failure because the loop shares one check.
        for (auto type :
             {PushNotificationType::Test, PushNotificationType::Inactive1d, PushNotificationType::Inactive3d,
              PushNotificationType::Inactive7d, PushNotificationType::LivesRefilled})
            EXPECT_FALSE(notifications->GetNotificationContent(type).Title.empty()) << ToString(type);
    } else {
        // Written as try and catch because the message has to be read, not just the fact that
        // something was thrown.
        try {
            installer.InstallBindings(*container);
            // Reached only when nothing was thrown. It records the failure and lets the test go on
            // to the binding check.
            ADD_FAILURE() << "installed";
        } catch (const std::exception& error) {
            // A part of the message is enough, so a row can give the full file and member path or
            // just the words that matter.
            EXPECT_THAT(error.what(), HasSubstr(test.error));
        }
        // AppConfig stands first in the list, yet it must stay unbound when a later file is at
        // fault. The installer therefore has to check the whole list before it binds anything;
        // binding file by file would fail here.
        EXPECT_FALSE(container->HasBinding<IAppConfig>());
    }
    // Stands after both branches, so unexpected error logs fail the successful rows as well.
    EXPECT_THAT(log.Of(LogKind::Error), SizeIs(test.errorLogs));
}

// Keeps the order of the rest. The entry has to be spelt exactly as in the list, or the full list
// comes back.
std::vector<std::string> Without(const std::string& entry) {
    std::vector<std::string> list;
    for (const auto& item : AuthoredList)
        if (item != entry) list.push_back(item);
    return list;
}

// Takes its list by value, so the shared authored list stays as it is. Combined with Without it
// swaps an entry: AppConfig goes out and "" comes in at the end.
std::vector<std::string> With(std::vector<std::string> list, const std::string& entry) {
    list.push_back(entry);
    return list;
}

// The first rows vary the list, the others break one file each. A copy in another folder still
// counts as AppConfig listed twice, so the file name decides and not the path. An empty entry is
// logged and skipped. 4294967296 is 2 to the power of 32, which would become 0 if cut to 32 bits,
// so it has to be refused. Shop ids and store ids must be unique across all package groups: the
// first other offer may not reuse id 1 of an earlier package. Positions in messages count from 0.
INSTANTIATE_TEST_SUITE_P(
    Lists, ConfigInstallerTest,
    ::testing::Values(
        ConfigCase{"authored", AuthoredList, {}, "", 0},
        ConfigCase{"missing",
                   Without("config/EnergyConfig.json"),
                   {},
                   "The configuration EnergyConfig is missing",
                   0},
        ConfigCase{
            "doubled", With(AuthoredList, "config/AppConfig.json"), {}, "AppConfig is listed twice", 0},
        ConfigCase{"doubledElsewhere",
                   With(AuthoredList, "config/copies/AppConfig.json"),
                   {{"config/copies/AppConfig.json", "{}"}},
                   "AppConfig is listed twice",
                   0},
        ConfigCase{"emptyEntry", With(AuthoredList, ""), {}, "", 1},
        ConfigCase{"emptyInPlaceOfOne",
                   With(Without("config/AppConfig.json"), ""),
                   {},
                   "The configuration AppConfig is missing",
                   1},
        ConfigCase{"unknownClass",
                   With(AuthoredList, "config/ShopConfig.json"),
                   {},
                   "no configuration class ShopConfig",
                   0},
        ConfigCase{"memberMissing",
                   AuthoredList,
                   {{"config/EnergyConfig.json", "{}"}},
                   "config/EnergyConfig.json: /_maxEnergy: is missing",
                   0},
        ConfigCase{"memberMisspelt",
                   AuthoredList,
                   {{"config/EnergyConfig.json", Energy("_maxEnergi", "6")}},
                   "/_maxEnergi: is no member of this configuration",
                   0},
        ConfigCase{"outOf32Bits",
                   AuthoredList,
                   {{"config/EnergyConfig.json", R"({"_maxEnergy": 4294967296})"}},
                   "/_maxEnergy: is outside the 32-bit range",
                   0},
        ConfigCase{"refillStepZero",
                   AuthoredList,
                   {{"config/EnergyConfig.json", Energy("_refillTimeInMinutes", "0")}},
                   "config/EnergyConfig.json: /_refillTimeInMinutes: must be above 0",
                   0},
        ConfigCase{"emptyRefillPrice",
                   AuthoredList,
                   {{"config/EnergyConfig.json", Energy("_energyRefillCost", "[]")}},
                   "config/EnergyConfig.json: /_energyRefillCost: must hold at least one item",
                   0},
        ConfigCase{
            "priceItemMisspelt",
            AuthoredList,
            {{"config/EnergyConfig.json", Energy("_oneLevelPayment", R"([{"_item": 2, "_amout": 1}])")}},
            "config/EnergyConfig.json: /_oneLevelPayment/0/_amount: is missing",
            0},
        ConfigCase{"itemIdTwice",
                   AuthoredList,
                   {{"config/ItemCatalog.json", Catalog(std::string(kCoinsEntry) + ", " + kCoinsEntry)}},
                   "config/ItemCatalog.json: /_itemsCatalog/1/_id: repeats the id 1 of an earlier entry",
                   0},
        ConfigCase{
            "unknownItemType",
            AuthoredList,
            {{"config/ItemCatalog.json", Catalog(R"({"_id": 1, "_item": {"_itemType": 1, "_currencyType": 0,
                                 "_discountedEnergyType": 1}, "_rewardIcon": ""})")}},
            "config/ItemCatalog.json: /_itemsCatalog/0/_item/_itemType: is no item type",
            0},
        ConfigCase{
            "iapStoreIdTwice",
            AuthoredList,
            {{"config/IapCatalogue.json",
              IapCatalogueWith("/_bundleOffers/0/_storeId", R"("qf.coins.500")")}},
            "config/IapCatalogue.json: /_bundleOffers/0/_storeId: repeats the store id \"qf.coins.500\"",
            0},
        ConfigCase{"iapIdTwice",
                   AuthoredList,
                   {{"config/IapCatalogue.json", IapCatalogueWith("/_otherOffers/0/_id", "1")}},
                   "config/IapCatalogue.json: /_otherOffers/0/_id: repeats the id 1 of an earlier package",
                   0},
        ConfigCase{
            "iapPayoutItemTwice",
            AuthoredList,
            {{"config/IapCatalogue.json",
              IapCatalogueWith("/_bundleOffers/1/_payouts",
                               R"([{"_item": 1, "_amount": 5}, {"_item": 1, "_amount": 6}])")}},
            "config/IapCatalogue.json: /_bundleOffers/1/_payouts/1: repeats an item of an earlier payout",
            0},
        ConfigCase{"iapNoMatchBarOffer",
                   AuthoredList,
                   {{"config/IapCatalogue.json", IapCatalogueWith("/_otherOffers", "[]")}},
                   "config/IapCatalogue.json: /_otherOffers: must hold the match-bar extension offer",
                   0},
        ConfigCase{"iapOtherOfferOfAnotherType",
                   AuthoredList,
                   {{"config/IapCatalogue.json", IapCatalogueWith("/_otherOffers/0/_iapType", "1")}},
                   "config/IapCatalogue.json: /_otherOffers/0/_iapType: must be 3 (match-bar extension)",
                   0},
        ConfigCase{"iapStoreIdEmpty",
                   AuthoredList,
                   {{"config/IapCatalogue.json", IapCatalogueWith("/_coinPackages/2/_storeId", R"("")")}},
                   "config/IapCatalogue.json: /_coinPackages/2/_storeId: must not be empty",
                   0},
        ConfigCase{"notJson", AuthoredList, {{"config/AdvertisementConfig.json", "{"}}, "no valid JSON", 0},
        ConfigCase{"retryTooShort",
                   AuthoredList,
                   {{"config/MaxConfig.json", MaxConfigWith(R"("_retryIntervals": [5, 0])")}},
                   "config/MaxConfig.json: /_retryIntervals/1: must be at least 1 second",
                   0},
        ConfigCase{"noRetry",
                   AuthoredList,
                   {{"config/MaxConfig.json", MaxConfigWith(R"("_retryIntervals": [])")}},
                   "/_retryIntervals: must hold at least one interval",
                   0},
        ConfigCase{"adUnitMemberMissing",
                   AuthoredList,
                   {{"config/MaxConfig.json", MaxConfigWith(R"("_bannerAdUnitIdId": {"_enabled": true})")}},
                   "/_bannerAdUnitIdId/_adUnitIdAndroid: is missing",
                   0},
        ConfigCase{"unknownBannerPosition",
                   AuthoredList,
                   {{"config/MaxConfig.json", MaxConfigWith(R"("_bannerPosition": "Sideways")")}},
                   "/_bannerPosition: is no banner position",
                   0},
        ConfigCase{
            "vibrationPresetMember",
            AuthoredList,
            {{"config/VibrationConfig.json",
              R"({"_selectTileVibration": {"_vibrationTypeIos": 0, "_vibrationTypeAndroid": 0, "_vibrateDuration": 4},
                         "_matchTilesVibration": {}})"}},
            "config/VibrationConfig.json: /_selectTileVibration/_vibrateAmplitude: is missing",
            0},
        ConfigCase{
            "notificationTypeTwice",
            AuthoredList,
            {{"config/PushNotificationConfig.json",
              R"({"_channelId": "c", "_channelName": "", "_channelDescription": "", "_categoryIdentifier": "",
                         "_threadIdentifier": "", "_smallIcon": "", "_largeIcon": "", "_pushNotifications": [
                         {"_type": 100, "_textVariants": [{"_title": "a", "_text": "b"}]},
                         {"_type": 100, "_textVariants": [{"_title": "a", "_text": "b"}]}]})"}},
            "/_pushNotifications/1/_type: Inactive1d is listed twice",
            0},
        ConfigCase{
            "notificationUnknownType",
            AuthoredList,
            {{"config/PushNotificationConfig.json",
              R"({"_channelId": "c", "_channelName": "", "_channelDescription": "", "_categoryIdentifier": "",
                         "_threadIdentifier": "", "_smallIcon": "", "_largeIcon": "", "_pushNotifications": [
                         {"_type": 7, "_textVariants": []}]})"}},
            "/_pushNotifications/0/_type: 7 is no notification type",
            0}),
    [](const ::testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

// The three flags are independent, so a test can also set up the editor together with a mobile
// target, where IsMobile is true as well.
class FakePlatform : public IPlatformProvider {
  public:
    FakePlatform(bool editor, bool android, bool ios) : editor(editor), android(android), ios(ios) {}
    bool IsMobile() const override { return android || ios; }
    bool IsAndroid() const override { return android; }
    bool IsIos() const override { return ios; }
    bool IsEditor() const override { return editor; }
    // The same answer for every combination of flags. Code that decided by this value would give
    // all the store rows one result and fail the mobile ones.
    engine::device::Platform Platform() const override { return engine::device::Platform::LinuxPlayer; }
    bool editor, android, ios;
};

// The values are matched to the fields by position, so a field inserted in the middle shifts the
// rest. The second is the number that turns up in the iPhone link, the fourth the address expected
// on the desktop and in the editor.
AppConfig::Fields SomeFields() {
    return {"key", "1234567", "https://example.test/privacy", "https://example.test", "help@example.test",
            true};
}

// The three flags go to FakePlatform in this same order: editor, android, ios.
struct StoreCase {
    const char* name;
    bool editor, android, ios;
    std::string storeUrl;
    std::string storeId;
};

class AppConfigStoreTest : public ::testing::TestWithParam<StoreCase> {};

// Link and id are checked together for each platform, as a link for one store with the id of
// another would be of no use.
TEST_P(AppConfigStoreTest, TheStoreLinkAndIdFollowThePlatform) {
    const StoreCase& test = GetParam();
    AppConfig config(SomeFields(), std::make_shared<FakePlatform>(test.editor, test.android, test.ios));
    EXPECT_EQ(config.GetPlatformStoreUrl(), test.storeUrl);
    EXPECT_EQ(config.AppStoreId(), test.storeId);
}

// The editor outranks the mobile target: with both flags set the result is that of the desktop
// row. On Android the id is the package name, which also ends the market link; on the iPhone the
// link is made of "id" and the number, giving id1234567.
INSTANTIATE_TEST_SUITE_P(
    Platforms, AppConfigStoreTest,
    ::testing::Values(
        StoreCase{"desktop", false, false, false, "https://example.test", "Quiet Floors - Editor"},
        StoreCase{"android", false, true, false, "market://details?id=com.quietfloors.game",
                  "com.quietfloors.game"},
        StoreCase{"iphone", false, false, true, "itms-apps://itunes.apple.com/app/id1234567", "1234567"},
        StoreCase{"editorOnAndroid", true, true, false, "https://example.test", "Quiet Floors - Editor"},
        StoreCase{"editorOnIphone", true, false, true, "https://example.test", "Quiet Floors - Editor"}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

// Shows how a placeholder such as ${GOOGLE_API_KEY} in the file is resolved: the name inside the
// braces is looked up in the secrets, and its value takes the place of the whole text.
TEST(AppConfigTest, KeysComeFromTheLocalSecretsAndStayPlaceholdersWithoutThem) {
    const auto document = nlohmann::json::parse(*ReadText(AuthoredContent() / "config/AppConfig.json"));
    auto platform = std::make_shared<FakePlatform>(false, false, false);

    // Supplies one of the two secrets on purpose, so a single document covers a name that is found
    // and one that is not.
    const auto withSecrets = AppConfig::FromJson(
        document, "AppConfig.json",
        engine::services::LocalSecrets(
            std::map<std::string, std::string, std::less<>>{{"GOOGLE_API_KEY", "real-key"}}),
        platform);
    EXPECT_EQ(withSecrets->GoogleApiKey(), "real-key");
    // A secret that is not there is no error and does not become an empty text. Code that uses
    // such a value has to expect the placeholder.
    EXPECT_EQ(withSecrets->AppleAppId(), "${APPLE_APP_ID}");

    const auto without =
        AppConfig::FromJson(document, "AppConfig.json", engine::services::LocalSecrets(), platform);
    // The same document without secrets: the key keeps its placeholder, while the plain values
    // below are read as usual.
    EXPECT_EQ(without->GoogleApiKey(), "${GOOGLE_API_KEY}");
    EXPECT_EQ(without->PrivacyPolicyUrl(), "https://quietfloors.example/privacy");
    EXPECT_TRUE(without->LoginEnabled());
}

// Goes through the authored files themselves, so a real key pasted into one of them fails the
// tests.
TEST(AppConfigTest, TheCommittedConfigurationHoldsNoKeyOrToken) {
    for (const char* file : {"config/AppConfig.json", "config/AdjustSettings.json"}) {
        const auto document = nlohmann::json::parse(*ReadText(AuthoredContent() / file));
        // One list for both files, though neither has to hold all the names. A new member for a
        // key or token must be added here by hand to be covered.
        for (const char* member : {"_googleApiKey", "_appleAppId", "appToken"}) {
            // Has to come before the access below: the document is const, and [] on a const object
            // must not be used with a name it does not hold.
            if (!document.contains(member)) continue;
            // Adds file and member to a failure, which could not be told apart otherwise, as one
            // check serves them all.
            SCOPED_TRACE(std::string(file) + " " + member);
            // The result counts as true when the text is a placeholder, so a literal value fails.
            // A member that is not a string throws in get.
            EXPECT_TRUE(engine::services::LocalSecrets::PlaceholderName(document[member].get<std::string>()));
        }
    }
}

}  // namespace
}  // namespace qf::startup_testing
