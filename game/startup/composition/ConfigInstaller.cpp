/*
 * Turns the configuration files listed on an installer asset into shared config objects and binds
 * them into the dependency container. Each listed path is matched by file name to a loader in a
 * fixed table; the loader reads and checks the JSON and returns a binder, a function that later
 * puts the finished object into a container. InstallBindings first loads the whole list, then
 * checks that no class of the table is absent, and only then runs the binders. A bad file
 * therefore raises its error before this installer has bound anything.
 */
#include "game/startup/composition/ConfigInstaller.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/scene/ContentError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/LocalSecrets.h"
#include "game/ads/AdvertisementConfig.h"
#include "game/ads/max/MaxConfig.h"
#include "game/analytics/AnalyticsConfig.h"
#include "game/debug/savegames/DebugSavegameConfig.h"
#include "game/economy/EnergyConfig.h"
#include "game/economy/igp/IgpCatalogue.h"
#include "game/economy/items/ItemCatalog.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/foundation/device/PlatformProvider.h"
#include "game/foundation/logging/Logger.h"
#include "game/gameplay/camera/CameraConfig.h"
#include "game/gameplay/character/CharacterConfig.h"
#include "game/gameplay/enemies/EnemyConfig.h"
#include "game/gameplay/player/PlayerConfig.h"
#include "game/services/audio/AudioConfig.h"
#include "game/services/haptics/VibrationSettings.h"
#include "game/services/notifications/PushNotificationConfig.h"
#include "game/shop/catalogue/IapCatalogue.h"
#include "game/startup/config/AppConfig.h"
#include "game/startup/config/ConfigReader.h"

namespace qf {

namespace {

// Separates loading from binding: the config already exists when this returns, but the container
// sees it only when the returned function is called.
template <class T>
ConfigInstaller::Binder BindAll(std::shared_ptr<T> config) {
    // The lambda shares ownership, so the config stays alive while the binder does. The capture is
    // const inside the lambda, so running the binder does not empty it.
    return [config = std::move(config)](engine::di::Container& container) {
        BindInterfacesToInstance<T>(container, config);
    };
}

// One file read member by member: `read` returns what the object is built from, and a member it
// did not ask for is an error.
template <class Config, class Read>
ConfigInstaller::Binder ReadConfig(const std::filesystem::path& file, const std::string& source, Read read) {
    const nlohmann::json document = ConfigReader::ReadFile(file, source);
    ConfigReader reader(document, source);
    auto fields = read(reader);
    // Has to come after read, because which members were asked for is known only then. The config
    // is built afterwards, so it is not created from a document with leftover members.
    reader.Finish();
    return BindAll(std::make_shared<Config>(std::move(fields)));
}

// AppConfig parses its own file. It is handed the local secrets and the platform provider as well,
// which the plain member-by-member readers here do not need.
ConfigInstaller::Binder LoadAppConfig(const std::filesystem::path& file, const std::string& source) {
    return BindAll(AppConfig::Load(file, source, engine::services::LocalSecrets::Instance(),
                                   PlatformProvider::Instance()));
}

// The four numbers are passed on as read; this loader sets no ranges of its own. The keys keep the
// leading underscore of the file's members and must match them exactly.
ConfigInstaller::Binder LoadAdvertisementConfig(const std::filesystem::path& file,
                                                const std::string& source) {
    return ReadConfig<AdvertisementConfig>(file, source, [](ConfigReader& reader) {
        AdvertisementConfig::Fields fields;
        fields.InterstitialsUnlockLevel = reader.Int("_interstitialsUnlockLevel");
        fields.InterstitialsShowInterval = reader.Int("_interstitialsShowInterval");
        fields.InterstitialsTimeIntervalInSeconds = reader.Int("_interstitialsTimeIntervalInSeconds");
        fields.BannersUnlockLevel = reader.Int("_bannersUnlockLevel");
        return fields;
    });
}

// Both values are read as floats, so fractions of a minute or second can be configured.
ConfigInstaller::Binder LoadAnalyticsConfig(const std::filesystem::path& file, const std::string& source) {
    return ReadConfig<AnalyticsConfig>(file, source, [](ConfigReader& reader) {
        AnalyticsConfig::Fields fields;
        fields.SessionTimeoutInMinutes = reader.Float("_sessionTimeoutInMinutes");
        fields.SessionMinTimeInSeconds = reader.Float("_sessionMinTimeInSeconds");
        return fields;
    });
}

// Reads one nested ad unit object. The reader is taken by value and finished here, since the
// Finish of the enclosing object is a separate call on a separate reader. Both platform ids are
// read whatever _enabled says, so a disabled unit goes through the same reads as an enabled one.
AdUnitId ReadAdUnitId(ConfigReader reader) {
    const bool enabled = reader.Bool("_enabled");
    std::string android = reader.String("_adUnitIdAndroid");
    std::string ios = reader.String("_adUnitIdIos");
    reader.Finish();
    return AdUnitId(enabled, std::move(android), std::move(ios));
}

ConfigInstaller::Binder LoadMaxConfig(const std::filesystem::path& file, const std::string& source) {
    return ReadConfig<MaxConfig>(file, source, [](ConfigReader& reader) {
        MaxConfig::Fields fields;
        // A placeholder in the file; the key itself stays in the local secrets.
        fields.SdkKey = engine::services::LocalSecrets::Instance().Resolve(reader.String("_sdkKey"));
        fields.RewardedAdUnitId = ReadAdUnitId(reader.Object("_rewardedAdUnitId"));
        // The doubled Id in this key and the next is the spelling the loader looks up, so tidying
        // it here without changing the content would break the match.
        fields.InterstitialAdUnitIdId = ReadAdUnitId(reader.Object("_interstitialAdUnitIdId"));
        fields.BannerAdUnitIdId = ReadAdUnitId(reader.Object("_bannerAdUnitIdId"));
        fields.RetryIntervals = reader.IntList("_retryIntervals");
        // An empty list passes the loop below without a single check, so it needs its own test.
        if (fields.RetryIntervals.empty()) reader.Fail("_retryIntervals", "must hold at least one interval");
        // The index goes into the error path, counted from 0: for the intervals 5, 0 the second
        // one is too small and is reported as _retryIntervals/1.
        for (std::size_t i = 0; i < fields.RetryIntervals.size(); ++i) {
            if (fields.RetryIntervals[i] < MaxConfig::MinRetryIntervalSeconds)
                reader.Fail("_retryIntervals/" + std::to_string(i), "must be at least 1 second");
        }
        fields.TimeoutInSeconds = reader.Int("_timeoutInSeconds");
        const std::string position = reader.String("_bannerPosition");
        // The position is text in the file. A name that does not parse is reported with the text
        // found, rather than quietly leaving the field at its initial value.
        if (auto parsed = engine::services::ParseBannerPosition(position)) {
            fields.BannerPosition = *parsed;
        } else {
            reader.Fail("_bannerPosition", "is no banner position: \"" + position + "\"");
        }
        // The colour is a nested object with its own reader, so it needs its own Finish;
        // ReadConfig finishes only the outer one.
        ConfigReader color = reader.Object("_bannerBgColor");
        fields.BannerBgColor = Color(color.Float("r"), color.Float("g"), color.Float("b"), color.Float("a"));
        color.Finish();
        return fields;
    });
}

// Shared by all item amounts in these files: a single item, a price or a payout. It checks only
// the shape of the object; whether the id exists in the item catalogue is not looked up here.
ItemDto ReadItem(ConfigReader reader) {
    const int id = reader.Int("_item");
    const int amount = reader.Int("_amount");
    reader.Finish();
    return ItemDto(id, amount);
}

// Reads a list of items in file order. With required set, an empty list is an error at that
// member; without it, an empty list is returned as a valid result.
ItemList ReadItems(ConfigReader& reader, std::string_view member, bool required) {
    std::vector<ItemDto> items;
    for (ConfigReader& element : reader.Objects(member)) items.push_back(ReadItem(element));
    if (required && items.empty()) reader.Fail(member, "must hold at least one item");
    return MakeItemList(std::move(items));
}

// For values where zero makes no sense, such as a refill time: 1 is the smallest accepted number,
// while 0 and below are reported at the member.
int ReadPositive(ConfigReader& reader, std::string_view member) {
    const int value = reader.Int(member);
    if (value <= 0) reader.Fail(member, "must be above 0");
    return value;
}

ConfigInstaller::Binder LoadEnergyConfig(const std::filesystem::path& file, const std::string& source) {
    return ReadConfig<EnergyConfig>(file, source, [](ConfigReader& reader) {
        EnergyConfig::Fields fields;
        fields.MaxEnergy = ReadPositive(reader, "_maxEnergy");
        fields.RefillTimeInMinutes = ReadPositive(reader, "_refillTimeInMinutes");
        fields.EnergyAmountPerRefill = ReadPositive(reader, "_energyAmountPerRefill");
        fields.MaxAdRefillPerDay = reader.Int("_maxAdRefillPerDay");
        // Zero is allowed here, unlike for the three values above, so ReadPositive does not fit.
        // Only a negative count is rejected.
        if (fields.MaxAdRefillPerDay < 0) reader.Fail("_maxAdRefillPerDay", "must not be below 0");
        fields.OneEnergy = ReadItem(reader.Object("_oneEnergy"));
        // The three price lists are required to hold an item, so an empty list cannot be used to
        // express a free level or refill.
        fields.OneLevelPayment = ReadItems(reader, "_oneLevelPayment", true);
        fields.OneLevelPaymentDiscounted = ReadItems(reader, "_oneLevelPaymentDiscounted", true);
        fields.EnergyRefillCost = ReadItems(reader, "_energyRefillCost", true);
        return fields;
    });
}

// Follows the same steps as ReadConfig, but by hand, because ItemCatalog is built from three
// separate arguments and not from one Fields object.
ConfigInstaller::Binder LoadItemCatalog(const std::filesystem::path& file, const std::string& source) {
    const nlohmann::json document = ConfigReader::ReadFile(file, source);
    ConfigReader reader(document, source);
    const int nextItemId = reader.Int("_nextItemId");
    std::vector<ItemConfig> items;
    std::set<int> ids;
    auto entries = reader.Objects("_itemsCatalog");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ConfigReader& entry = entries[i];
        const int id = entry.Int("_id");
        // insert reports false when the id is already in the set. With the ids 1, 2, 1 the third
        // entry fails, so an id identifies one entry of the finished catalogue.
        if (!ids.insert(id).second)
            entry.Fail("_id", "repeats the id " + std::to_string(id) + " of an earlier entry");
        ConfigReader item = entry.Object("_item");
        const int itemType = item.Int("_itemType");
        // The three enum members are stored as plain numbers. Each is checked before the casts
        // further down, since a static_cast would accept a number that has no enumerator.
        if (!IsItemType(itemType))
            item.Fail("_itemType", "is no item type (0 coins, 2 discounted energy, 3 energy)");
        const int currencyType = item.Int("_currencyType");
        // Coins is the only currency accepted. A new currency needs this comparison and its
        // message extended.
        if (currencyType != static_cast<int>(CurrencyType::Coins))
            item.Fail("_currencyType", "is no currency (0 coins)");
        // Read and checked for each entry whatever its item type, so a coin entry also has to
        // carry one of the valid windows.
        const int windowType = item.Int("_discountedEnergyType");
        if (!IsDiscountedEnergyType(windowType))
            item.Fail("_discountedEnergyType", "is no discounted-energy window (1, 30 or 120 minutes)");
        item.Finish();
        // The reward icon is read inside this call, which is why the entry is finished only after
        // it; finishing earlier would come before the member had been asked for.
        items.emplace_back(id,
                           Item(static_cast<ItemType>(itemType), static_cast<CurrencyType>(currencyType),
                                static_cast<DiscountedEnergyType>(windowType)),
                           entry.String("_rewardIcon"));
        entry.Finish();
    }
    // The one item list in these loaders that may be empty.
    ItemList coin20Dto = ReadItems(reader, "_20CoinDto", false);
    reader.Finish();
    return BindAll(std::make_shared<ItemCatalog>(nextItemId, std::move(items), std::move(coin20Dto)));
}

// Builds the packages in the order of the file. Like the item catalogue, it goes without
// ReadConfig because the constructor takes the finished list directly.
ConfigInstaller::Binder LoadIgpCatalogue(const std::filesystem::path& file, const std::string& source) {
    const nlohmann::json document = ConfigReader::ReadFile(file, source);
    ConfigReader reader(document, source);
    std::vector<std::shared_ptr<const IIgpDefinitionData>> packages;
    for (ConfigReader& package : reader.Objects("_energyShopPackages")) {
        std::string productName = package.String("_productName");
        // The price has the same JSON shape as any item, so it is read as one and then rewrapped
        // as a CurrencyItemDto with the same id and amount.
        const ItemDto cost = ReadItem(package.Object("_cost"));
        ItemList payout = ReadItems(package, "_payout", true);
        package.Finish();
        packages.push_back(std::make_shared<IgpDefinitionData>(
            std::move(productName), CurrencyItemDto(cost.Id(), cost.Amount()), std::move(payout)));
    }
    reader.Finish();
    return BindAll(std::make_shared<IgpCatalogue>(std::move(packages)));
}

// The shop catalogue, checked whole: an error names the entry and what is wrong, so a broken
// catalogue stops the start instead of failing later inside the shop.
class IapCatalogueReader {
  public:
    // Reads the members that all kinds of package share. It deliberately leaves the entry
    // unfinished: the caller may still read members of its own kind, such as _priority, and must
    // call Finish after that.
    IapDefinitionData::Fields Read(ConfigReader& entry) {
        IapDefinitionData::Fields fields;
        fields.Id = entry.Int("_id");
        // The set belongs to the reader object, so the check spans the lists it is used for: a
        // bundle with id 5 fails if a coin package already used 5.
        if (!_ids.insert(fields.Id).second)
            entry.Fail("_id", "repeats the id " + std::to_string(fields.Id) + " of an earlier package");
        fields.StoreId = entry.String("_storeId");
        if (fields.StoreId.empty()) entry.Fail("_storeId", "must not be empty");
        if (!_storeIds.insert(fields.StoreId).second)
            entry.Fail("_storeId", "repeats the store id \"" + fields.StoreId + "\" of an earlier package");
        const int productType = entry.Int("_productType");
        // The check takes the enumerators as an unbroken run from 0 to Subscription, so 2 passes
        // and 3 fails. An enumerator added after Subscription would be rejected until this bound
        // moves.
        if (productType < 0 || productType > static_cast<int>(IapProductType::Subscription))
            entry.Fail("_productType", "is no product type (0 consumable, 1 non-consumable, 2 subscription)");
        fields.ProductType = static_cast<IapProductType>(productType);
        const int iapType = entry.Int("_iapType");
        // Same range scheme as above, with PermanentMatchBarExtension as the upper bound; the
        // message lists the values and has to be kept in step.
        if (iapType < 0 || iapType > static_cast<int>(IapType::PermanentMatchBarExtension))
            entry.Fail("_iapType",
                       "is no package type (0 coins, 1 bundle, 2 progression, 3 match-bar extension)");
        fields.IapType = static_cast<IapType>(iapType);
        fields.RemoveAds = entry.Bool("_removeAds");
        fields.NameTerm = entry.String("_nameTerm");
        fields.Payouts = ReadItems(entry, "_payouts", true);
        // A fresh set for each package: two packages may pay out the same item, but one package
        // may name it only once. For the item ids 0, 3, 0 the error points at _payouts/2.
        std::set<int> payoutIds;
        for (std::size_t i = 0; i < fields.Payouts->size(); ++i) {
            if (!payoutIds.insert((*fields.Payouts)[i].Id()).second)
                entry.Fail("_payouts/" + std::to_string(i), "repeats an item of an earlier payout");
        }
        return fields;
    }

    // Kept apart from Read because only bundle and progression entries have a banner. It touches
    // no id set, hence static.
    static BundleOfferBannerType ReadBanner(ConfigReader& entry) {
        const int banner = entry.Int("_bannerType");
        if (banner < 0 || banner > static_cast<int>(BundleOfferBannerType::Popular))
            entry.Fail("_bannerType", "is no banner (0 none, 1 best value, 2 popular)");
        return static_cast<BundleOfferBannerType>(banner);
    }

  private:
    // Both sets grow over the life of the object, so one reader has to serve a whole catalogue; a
    // new reader per list would miss repeats between lists.
    std::set<int> _ids;
    std::set<std::string> _storeIds;
};

ConfigInstaller::Binder LoadIapCatalogue(const std::filesystem::path& file, const std::string& source) {
    const nlohmann::json document = ConfigReader::ReadFile(file, source);
    ConfigReader reader(document, source);
    // One instance for all four lists below, which makes ids and store ids unique across the
    // catalogue.
    IapCatalogueReader read;
    const int nextItemId = reader.Int("_nextItemId");
    DefinitionList<CoinIapPackageDefinitionData> coins;
    for (ConfigReader& entry : reader.Objects("_coinPackages")) {
        auto fields = read.Read(entry);
        // The order in which the two arguments are evaluated is open, which does no harm: moving
        // fields does not affect entry. Finish has to wait until both are done.
        coins.push_back(std::make_shared<CoinIapPackageDefinitionData>(
            std::move(fields), entry.Bool("_visibleInMinimizedShop")));
        entry.Finish();
    }
    DefinitionList<BundleOfferDefinitionData> bundles;
    for (ConfigReader& entry : reader.Objects("_bundleOffers")) {
        auto fields = read.Read(entry);
        // The banner, like the priority below, is read after the shared members and before Finish.
        const auto banner = IapCatalogueReader::ReadBanner(entry);
        bundles.push_back(
            std::make_shared<BundleOfferDefinitionData>(std::move(fields), banner, entry.Int("_priority")));
        entry.Finish();
    }
    DefinitionList<ProgressionOfferDefinitionData> progression;
    for (ConfigReader& entry : reader.Objects("_progressionOffers")) {
        auto fields = read.Read(entry);
        const auto banner = IapCatalogueReader::ReadBanner(entry);
        progression.push_back(std::make_shared<ProgressionOfferDefinitionData>(std::move(fields), banner,
                                                                               entry.Int("_priority")));
        entry.Finish();
    }
    // These offers carry no members beyond the shared ones, so the base definition type is enough
    // and Finish can follow at once.
    DefinitionList<IapDefinitionData> others;
    auto otherEntries = reader.Objects("_otherOffers");
    for (ConfigReader& entry : otherEntries) {
        auto fields = read.Read(entry);
        // The shop model builds only match-bar extension offers from this list.
        if (fields.IapType != IapType::PermanentMatchBarExtension)
            entry.Fail("_iapType", "must be 3 (match-bar extension) in the other offers");
        others.push_back(std::make_shared<IapDefinitionData>(std::move(fields)));
        entry.Finish();
    }
    // Together with the type check in the loop, this guarantees that a loaded catalogue holds at
    // least one match-bar extension offer. The other three lists may be empty.
    if (others.empty()) reader.Fail("_otherOffers", "must hold the match-bar extension offer");
    reader.Finish();
    return BindAll(std::make_shared<IapCatalogue>(nextItemId, std::move(coins), std::move(bundles),
                                                  std::move(progression), std::move(others)));
}

// AudioConfig::Load takes only the path. The second parameter stays, unnamed, so that the function
// has the same signature as the other loaders in the table.
ConfigInstaller::Binder LoadAudioConfig(const std::filesystem::path& file, const std::string&) {
    return BindAll(AudioConfig::Load(file));
}

// The parsing lives in EnemyConfig itself; this only adapts its result to a binder.
ConfigInstaller::Binder LoadEnemyConfig(const std::filesystem::path& file, const std::string& source) {
    return BindAll(EnemyConfig::Load(file, source));
}

// Three multipliers and rates are floats, while the life amount is a whole number. They are stored
// as read, without range checks at this point.
ConfigInstaller::Binder LoadPlayerConfig(const std::filesystem::path& file, const std::string& source) {
    return ReadConfig<PlayerConfig>(file, source, [](ConfigReader& reader) {
        PlayerConfig::Fields fields;
        fields.RateOfFire = reader.Float("_rateOfFire");
        fields.LifeAmount = reader.Int("_lifeAmount");
        fields.DefaultDamage = reader.Float("_defaultDamage");
        fields.StealthDamageMultiplier = reader.Float("_stealthDamageMultiplier");
        return fields;
    });
}

ConfigInstaller::Binder LoadCharacterConfig(const std::filesystem::path& file, const std::string& source) {
    return ReadConfig<CharacterConfig>(file, source, [](ConfigReader& reader) {
        CharacterConfig::Fields fields;
        fields.ForceBulletMultiplier = reader.Float("_forceBulletMultiplier");
        fields.RunningSpeedConstant = reader.Float("_runningSpeedConstant");
        fields.ForceCasing = reader.Float("_forceCasing");
        return fields;
    });
}

// All members are plain floats copied one to one. A tuning value added to CameraConfig::Fields
// also needs a line here, or the files' new member counts as one nobody asked for.
ConfigInstaller::Binder LoadCameraConfig(const std::filesystem::path& file, const std::string& source) {
    return ReadConfig<CameraConfig>(file, source, [](ConfigReader& reader) {
        CameraConfig::Fields fields;
        fields.CameraDistance = reader.Float("_cameraDistance");
        fields.CameraHeight = reader.Float("_cameraHeight");
        fields.MAXYaw = reader.Float("_maxYaw");
        fields.MAXPitch = reader.Float("_maxPitch");
        fields.MAXRoll = reader.Float("_maxRoll");
        fields.TraumaDecay = reader.Float("_traumaDecay");
        fields.TraumaDecayDuration = reader.Float("_traumaDecayDuration");
        fields.TraumaPlayer = reader.Float("_traumaPlayer");
        fields.TraumaPlayerStealth = reader.Float("_traumaPlayerStealth");
        fields.TraumaEnemy = reader.Float("_traumaEnemy");
        fields.ShakeMultiplier = reader.Float("_shakeMultiplier");
        return fields;
    });
}

ConfigInstaller::Binder LoadDebugSavegameConfig(const std::filesystem::path& file,
                                                const std::string& source) {
    return BindAll(DebugSavegameConfig::Load(file, source));
}

// Reads the settings of one vibration, for both platforms at once, so a file is checked in full on
// either platform. The reader is taken by value and finished here, as for the other nested
// objects.
VibrationSettings ReadVibrationSettings(ConfigReader reader) {
    VibrationSettings settings;
    const int ios = reader.Int("_vibrationTypeIos");
    // The number must lie between 0 and the last enumerator, Selection, before it is cast. The
    // error carries the source name and the offending value.
    if (ios < 0 || ios > static_cast<int>(VibrationTypeIos::Selection))
        throw engine::scene::ContentError(
            reader.Source(), "", "_vibrationTypeIos " + std::to_string(ios) + " is no iOS feedback kind");
    settings.SetVibrationTypeIos(static_cast<VibrationTypeIos>(ios));
    const int android = reader.Int("_vibrationTypeAndroid");
    if (android < 0 || android > static_cast<int>(VibrationTypeAndroid::Tick))
        throw engine::scene::ContentError(
            reader.Source(), "",
            "_vibrationTypeAndroid " + std::to_string(android) + " is no Android effect");
    settings.SetVibrationTypeAndroid(static_cast<VibrationTypeAndroid>(android));
    settings.SetVibrateDuration(reader.Int("_vibrateDuration"));
    settings.SetVibrateAmplitude(reader.Int("_vibrateAmplitude"));
    reader.Finish();
    return settings;
}

// The file holds two named vibrations of the same shape, so one helper reads both and the outer
// reader is finished last.
ConfigInstaller::Binder LoadVibrationConfig(const std::filesystem::path& file, const std::string& source) {
    const nlohmann::json document = ConfigReader::ReadFile(file, source);
    ConfigReader reader(document, source);
    auto selectTile = ReadVibrationSettings(reader.Object("_selectTileVibration"));
    auto matchTiles = ReadVibrationSettings(reader.Object("_matchTilesVibration"));
    reader.Finish();
    return BindAll(std::make_shared<VibrationConfig>(selectTile, matchTiles));
}

ConfigInstaller::Binder LoadPushNotificationConfig(const std::filesystem::path& file,
                                                   const std::string& source) {
    // Capturing source by reference is fine because ReadConfig calls the lambda before it returns;
    // the lambda is not kept in the binder.
    return ReadConfig<PushNotificationConfig>(file, source, [&source](ConfigReader& reader) {
        PushNotificationConfig::Fields fields;
        fields.ChannelId = reader.String("_channelId");
        fields.ChannelName = reader.String("_channelName");
        fields.ChannelDescription = reader.String("_channelDescription");
        fields.CategoryIdentifier = reader.String("_categoryIdentifier");
        fields.ThreadIdentifier = reader.String("_threadIdentifier");
        fields.SmallIcon = reader.String("_smallIcon");
        fields.LargeIcon = reader.String("_largeIcon");
        if (fields.ChannelId.empty())
            throw engine::scene::ContentError(source, "/_channelId", "must not be empty");
        auto entries = reader.Objects("_pushNotifications");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            ConfigReader& entry = entries[i];
            // Location of the entry for the error messages: the first entry gives
            // /_pushNotifications/0, and a bad type there is reported at
            // /_pushNotifications/0/_type.
            const std::string at = "/_pushNotifications/" + std::to_string(i);
            const int value = entry.Int("_type");
            const auto type = PushNotificationTypeFromValue(value);
            if (!type)
                throw engine::scene::ContentError(source, at + "/_type",
                                                  std::to_string(value) + " is no notification type");
            // Compares with the entries accepted so far. The current one is appended only at the
            // end of the loop, so it cannot match itself, and each type ends up with a single
            // content.
            for (const auto& earlier : fields.PushNotifications) {
                if (earlier.Type == *type)
                    throw engine::scene::ContentError(source, at + "/_type",
                                                      std::string(ToString(*type)) + " is listed twice");
            }
            NotificationContent content;
            content.Type = *type;
            for (ConfigReader& variant : entry.Objects("_textVariants")) {
                PushNotificationTextVariant text;
                text.Title = variant.String("_title");
                text.Text = variant.String("_text");
                variant.Finish();
                content.TextVariants.push_back(std::move(text));
            }
            // A notification type without any text is rejected here, so whoever picks a variant
            // can count on a non-empty list.
            if (content.TextVariants.empty())
                throw engine::scene::ContentError(source, at + "/_textVariants", "needs at least one text");
            entry.Finish();
            fields.PushNotifications.push_back(std::move(content));
        }
        return fields;
    });
}

}  // namespace

// Connects the serialized member name to the vector, which is how the list of configuration paths
// gets from the asset into this component.
void ConfigInstaller::DescribeFields(engine::scene::FieldList<ConfigInstaller>& fields) {
    fields.Add("_scriptableObjects", &ConfigInstaller::_scriptableObjects);
}

// The table serves two purposes: it finds the loader for a file, and it defines which
// configurations must be present. Adding a row therefore makes that file mandatory in the
// installer asset. The names are compared with file names, including case.
const std::vector<ConfigInstaller::ConfigClass>& ConfigInstaller::ConfigClasses() {
    // Built on the first call and kept for the rest of the process, so the returned reference and
    // iterators into it stay valid.
    static const std::vector<ConfigClass> classes{
        {"AppConfig", LoadAppConfig},
        {"AdvertisementConfig", LoadAdvertisementConfig},
        {"MaxConfig", LoadMaxConfig},
        {"AnalyticsConfig", LoadAnalyticsConfig},
        {"AudioConfig", LoadAudioConfig},
        {"EnergyConfig", LoadEnergyConfig},
        {"PlayerConfig", LoadPlayerConfig},
        {"CharacterConfig", LoadCharacterConfig},
        {"CameraConfig", LoadCameraConfig},
        {"EnemyConfig", LoadEnemyConfig},
        {"ItemCatalog", LoadItemCatalog},
        {"IgpCatalogue", LoadIgpCatalogue},
        {"DebugSavegameConfig", LoadDebugSavegameConfig},
        {"VibrationConfig", LoadVibrationConfig},
        {"PushNotificationConfig", LoadPushNotificationConfig},
        {"IapCatalogue", LoadIapCatalogue},
    };
    return classes;
}

// Works in three passes: load the listed files, check that the list is complete, then bind.
// Keeping the binding last means that an exception from the first two leaves the container without
// any binding from here.
void ConfigInstaller::InstallBindings(engine::di::Container& container) {
    const std::string installer = "the installer asset \"" + GetGameObject().Name() + "\"";
    const std::filesystem::path contentRoot = Manager().ContentRoot();

    // Remembers the path under which each class was listed, for the duplicate message and for the
    // completeness check.
    std::map<std::string, std::string, std::less<>> listed;
    std::vector<Binder> binders;
    for (std::size_t i = 0; i < _scriptableObjects.size(); ++i) {
        const std::string& entry = _scriptableObjects[i];
        // An empty entry is only logged, but it does not excuse a missing file: if the slot should
        // have named a class that appears nowhere else, the completeness check below still throws.
        if (entry.empty()) {
            Logger::Error("ConfigInstaller found an empty configuration reference",
                          "Entry " + std::to_string(i) + " of " + installer + " is empty; it is skipped.",
                          "ConfigInstaller");
            continue;
        }
        // The class is taken from the file name without folder and last extension:
        // configs/AudioConfig.json gives AudioConfig. Renaming a file thus changes which loader it
        // gets, or leaves it with none.
        const std::string className = std::filesystem::path(entry).stem().string();
        const auto& classes = ConfigClasses();
        auto configClass = std::find_if(classes.begin(), classes.end(), [&](const ConfigClass& candidate) {
            return candidate.Name == className;
        });
        if (configClass == classes.end()) {
            throw engine::scene::ContentError(
                entry, "", "is listed by " + installer + " but there is no configuration class " + className);
        }
        // emplace does not overwrite an existing key, so on a repeat previous still refers to the
        // first path and the message can name both. The check comes before the load, so the
        // repeated file is not read.
        auto [previous, added] = listed.emplace(className, entry);
        if (!added) {
            throw std::runtime_error("The configuration " + className + " is listed twice in " + installer +
                                     ": " + previous->second + " and " + entry);
        }
        // The loader gets the full path for opening the file and the listed entry as the name
        // shown in errors.
        binders.push_back(configClass->Load(contentRoot / entry, entry));
    }
    // Runs over the table, not over the list, to find classes nobody listed. The first one absent
    // in table order is reported.
    for (const ConfigClass& configClass : ConfigClasses()) {
        if (!listed.contains(configClass.Name)) {
            throw std::runtime_error("The configuration " + configClass.Name + " is missing from " +
                                     installer);
        }
    }
    // Binds in the order of the asset's list, not in that of the table.
    for (const Binder& bind : binders) bind(container);
}

}  // namespace qf
