/*
 * Converts a savegame to a JSON document and back, member by member. Writing goes through the
 * ToJson overloads, from the savegame down to the single records, and the member order in the text
 * is the order of the assignments. Reading wraps each JSON object in a Reader, which supplies
 * defaults for missing members, checks types and names the path in errors; the Read functions fill
 * the records from it. A member must therefore be added on both sides under the same name. One
 * flag, passed from reader to reader, decides whether dates turn into local time.
 */
#include "game/persistence/savegame/SavegameJsonConverter.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/persistence/json/JsonConvert.h"
#include "game/persistence/savegame/Savegame.h"

namespace qf {

namespace {

using Json = nlohmann::ordered_json;
using engine::time::DateTimeOffset;
using engine::time::TimeSpan;

// ---- writing ----

template <class K, class V, class F>
Json MapToJson(const OrderedMap<K, V>& map, F&& valueToJson) {
    Json object = Json::object();
    // JSON member names are texts, so an enum or int key is written as its decimal number, such as
    // "2", and Reader::Key parses it back. Renumbering an enum used as a key would give saved
    // entries another meaning.
    for (const auto& [key, value] : map) object[std::to_string(static_cast<int>(key))] = valueToJson(value);
    return object;
}

// For map values that the JSON library converts by itself, such as the int amounts.
const auto identity = [](const auto& value) { return Json(value); };

// A null record becomes JSON null, which Reader::Record turns back into a null pointer, so an
// absent record survives a round trip.
template <class T, class F>
Json RecordToJson(const std::shared_ptr<T>& record, F&& toJson) {
    return record ? toJson(*record) : Json(nullptr);
}

// The map sits one level down in its record, so its full path in the document is
// Data.Currencies.Currencies.
Json ToJson(const CurrenciesSavegame& record) {
    Json json = Json::object();
    json["Currencies"] = MapToJson(record.Currencies, identity);
    return json;
}

// The dates become texts through the adl_serializer specializations in JsonConvert.h.
Json ToJson(const EnergySavegame& record) {
    Json json = Json::object();
    json["CurrentAmount"] = record.CurrentAmount;
    json["AdRefillsPerformed"] = record.AdRefillsPerformed;
    json["RefillStartedUtc"] = record.RefillStartedUtc;
    json["DiscountedEnergyFinishUtc"] = record.DiscountedEnergyFinishUtc;
    json["AdRefillPerformedTimeLocal"] = record.AdRefillPerformedTimeLocal;
    return json;
}

Json ToJson(const FlagsSavegame& record) {
    Json json = Json::object();
    json["RateUsTriggered"] = record.RateUsTriggered;
    json["RateUsReviewTriggered"] = record.RateUsReviewTriggered;
    return json;
}

Json ToJson(const AnalyticsSavegame& record) {
    Json json = Json::object();
    json["SessionTimeoutStartedUtc"] = record.SessionTimeoutStartedUtc;
    json["LastSessionNumber"] = record.LastSessionNumber;
    return json;
}

Json ToJson(const ProgressionOfferSavegame& record) {
    Json json = Json::object();
    // Stored as the enum's number, so the numbers of existing states must not change.
    json["State"] = static_cast<int>(record.State);
    json["StartTime"] = record.StartTime;
    return json;
}

Json ToJson(const IapSavegame& record) {
    Json json = Json::object();
    json["PurchasedIapIdToAmount"] = MapToJson(record.PurchasedIapIdToAmount, identity);
    json["ProgressionOffers"] = MapToJson(
        record.ProgressionOffers, [](const ProgressionOfferSavegame& offer) { return ToJson(offer); });
    json["NoAdsEnabled"] = record.NoAdsEnabled;
    json["LastSessionToShowInterstitialOffer"] = record.LastSessionToShowInterstitialOffer;
    json["LastDailyRewardCollected"] = record.LastDailyRewardCollected;
    json["DailyRewardsCollected"] = record.DailyRewardsCollected;
    return json;
}

Json ToJson(const InterstitialSavegame& record) {
    Json json = Json::object();
    json["LastSessionNumber"] = record.LastSessionNumber;
    json["SessionLevelStartCount"] = record.SessionLevelStartCount;
    return json;
}

Json ToJson(const SavegameData& data) {
    // An overloaded name cannot be passed as a template argument, so this lambda stands in for it
    // and picks the overload by record type. The ToJson overloads of this unnamed namespace must
    // be declared above it to be found.
    const auto write = [](const auto& record) { return ToJson(record); };
    Json json = Json::object();
    json["Currencies"] = RecordToJson(data.Currencies, write);
    json["Energy"] = RecordToJson(data.Energy, write);
    json["Flags"] = RecordToJson(data.Flags, write);
    json["Analytics"] = RecordToJson(data.Analytics, write);
    json["Iaps"] = RecordToJson(data.Iaps, write);
    json["Interstitial"] = RecordToJson(data.Interstitial, write);
    return json;
}

Json ToJson(const SavegameMetadata& metadata) {
    Json json = Json::object();
    json["CreatedUtc"] = metadata.CreatedUtc;
    json["UpdatedUtc"] = metadata.UpdatedUtc;
    json["DeviceId"] = metadata.DeviceId;
    json["TotalPlayTime"] = metadata.TotalPlayTime;
    return json;
}

// ---- reading ----

// Reads one record object; errors name the member path, so a log line says what was wrong where.
class Reader {
  public:
    // Keeps a reference to the object, not a copy: the JSON document must outlive the reader and
    // each child made from it.
    Reader(const Json& object, std::string path, bool localDates)
        : _object(object), _path(std::move(path)), _localDates(localDates) {}

    // Returns nullptr only for a missing member. A member that holds JSON null is found, and each
    // caller decides what null means.
    const Json* Find(const char* name) const {
        auto it = _object.find(name);
        return it == _object.end() ? nullptr : &*it;
    }

    // A missing member reads as 0, but an explicit null is an error, since ToInt32 accepts
    // integers only. Bool, Date and Span treat null the same way; Text reads it as empty.
    int Int(const char* name) const {
        const Json* value = Find(name);
        return value == nullptr ? 0 : ToInt32(*value, name);
    }

    bool Bool(const char* name) const {
        const Json* value = Find(name);
        if (value == nullptr) return false;
        if (!value->is_boolean())
            Fail(name, std::string("expected true or false, found ") + value->type_name());
        return value->get<bool>();
    }

    std::string Text(const char* name) const {
        const Json* value = Find(name);
        if (value == nullptr || value->is_null()) return {};
        if (!value->is_string()) Fail(name, std::string("expected a text, found ") + value->type_name());
        return value->get<std::string>();
    }

    DateTimeOffset Date(const char* name) const {
        const Json* value = Find(name);
        if (value == nullptr) return DateTimeOffset::MinValue;
        // The serializer's error does not know which member it was reading. Catching it and
        // calling Fail puts the path in front, for example "Data.Energy.RefillStartedUtc: ".
        try {
            auto date = value->get<DateTimeOffset>();
            // A date that came with a numeric offset reads as local time, one with "Z" as UTC.
            if (_localDates) {
                const auto& text = value->get_ref<const std::string&>();
                // The last character decides, not the offset's value: on a device at +05:00,
                // 12:00+02:00 becomes 15:00+05:00 and 12:00+00:00 becomes 17:00+05:00, while
                // 12:00Z stays as it is.
                if (text.back() != 'Z' && text.back() != 'z') date = date.ToLocalTime();
            }
            return date;
        } catch (const JsonReadError& error) {
            Fail(name, error.what());
        }
    }

    TimeSpan Span(const char* name) const {
        const Json* value = Find(name);
        if (value == nullptr) return TimeSpan::Zero;
        try {
            return value->get<TimeSpan>();
        } catch (const JsonReadError& error) {
            Fail(name, error.what());
        }
    }

    // Null for a missing or null member.
    std::optional<Reader> Child(const char* name) const {
        const Json* value = Find(name);
        if (value == nullptr || value->is_null()) return std::nullopt;
        if (!value->is_object()) Fail(name, std::string("expected an object, found ") + value->type_name());
        // The child extends the path and takes over the date mode, so the choice made at the root
        // reaches every level.
        return Reader(*value, Join(name), _localDates);
    }

    // Calls read only when the object is there; a missing or null member gives a null pointer, not
    // a record of defaults.
    template <class T, class F>
    std::shared_ptr<T> Record(const char* name, F&& read) const {
        auto child = Child(name);
        if (!child) return nullptr;
        return read(*child);
    }

    // A missing or null member gives an empty map. Entries keep the order of the document, and
    // readValue gets the map's own reader, so its errors can name the map and the key.
    template <class K, class V, class F>
    OrderedMap<K, V> Map(const char* name, F&& readValue) const {
        OrderedMap<K, V> map;
        auto child = Child(name);
        if (!child) return map;
        map.reserve(child->_object.size());
        for (const auto& [key, value] : child->_object.items()) {
            const int number = child->Key(key);
            // Different texts can give the same number: after "1", a key "01" replaces the value
            // and keeps the first one's place.
            map.insert_or_assign(static_cast<K>(number), readValue(*child, key, value));
        }
        return map;
    }

    int ToInt32(const Json& value, std::string_view name) const {
        // The unsigned test must come first, because is_number_integer() is true for unsigned
        // values as well. Read as int64, 18446744073709551615 would turn into -1 and pass the
        // range check.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return static_cast<int>(number);
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
                return static_cast<int>(number);
            }
        } else {
            // Fractions end up here, and so does 5.0, which the parser stores as a floating-point
            // number.
            Fail(name, std::string("expected an integer, found ") + value.type_name());
        }
        // Reached only when a range check above did not hold, as for 2147483648.
        Fail(name, value.dump() + " is outside the 32-bit range");
    }

    // Lets a function that builds its own Reader for a map value carry on the same date mode.
    bool LocalDates() const { return _localDates; }

  private:
    // Decimal, optional minus sign, nothing else.
    int Key(const std::string& key) const {
        int number = 0;
        const char* first = key.data();
        const char* last = key.data() + key.size();
        auto [end, error] = std::from_chars(first, last, number);
        // from_chars stops at the first character it cannot use, so "12a" gives 12 with end before
        // last; comparing the two rejects it. It takes no plus sign or leading space, and
        // 2147483648 comes back as an error.
        if (key.empty() || error != std::errc() || end != last)
            Fail(key, "a map key must be a 32-bit decimal integer");
        return number;
    }

    std::string Join(std::string_view name) const {
        return _path.empty() ? std::string(name) : _path + "." + std::string(name);
    }

    // Being noreturn, it lets Date, Span and ToInt32 end in a call to it without a return value.
    [[noreturn]] void Fail(std::string_view name, const std::string& what) const {
        throw JsonReadError(Join(name) + ": " + what);
    }

    const Json& _object;
    std::string _path;
    bool _localDates;
};

// An amount of the wrong type under key 3 is reported as "Data.Currencies.Currencies.3".
std::shared_ptr<CurrenciesSavegame> ReadCurrencies(const Reader& reader) {
    auto record = std::make_shared<CurrenciesSavegame>();
    record->Currencies = reader.Map<CurrencyType, int>(
        "Currencies",
        [](const Reader& map, const std::string& key, const Json& value) { return map.ToInt32(value, key); });
    return record;
}

// Each field is assigned, so a member missing from the text gets the reader's default, 0 or
// DateTimeOffset::MinValue, whatever the record was constructed with.
std::shared_ptr<EnergySavegame> ReadEnergy(const Reader& reader) {
    auto record = std::make_shared<EnergySavegame>();
    record->CurrentAmount = reader.Int("CurrentAmount");
    record->AdRefillsPerformed = reader.Int("AdRefillsPerformed");
    record->RefillStartedUtc = reader.Date("RefillStartedUtc");
    record->DiscountedEnergyFinishUtc = reader.Date("DiscountedEnergyFinishUtc");
    record->AdRefillPerformedTimeLocal = reader.Date("AdRefillPerformedTimeLocal");
    return record;
}

std::shared_ptr<FlagsSavegame> ReadFlags(const Reader& reader) {
    auto record = std::make_shared<FlagsSavegame>();
    record->RateUsTriggered = reader.Bool("RateUsTriggered");
    record->RateUsReviewTriggered = reader.Bool("RateUsReviewTriggered");
    return record;
}

std::shared_ptr<AnalyticsSavegame> ReadAnalytics(const Reader& reader) {
    auto record = std::make_shared<AnalyticsSavegame>();
    record->SessionTimeoutStartedUtc = reader.Date("SessionTimeoutStartedUtc");
    record->LastSessionNumber = reader.Int("LastSessionNumber");
    return record;
}

ProgressionOfferSavegame ReadProgressionOffer(const Reader& map, const std::string& key, const Json& value) {
    // A null offer is dropped before mapping; anything else must be an object.
    if (!value.is_object()) {
        throw JsonReadError(key + ": expected an object, found " + std::string(value.type_name()));
    }
    // The reader for the offer takes its date mode from the map's reader, so StartTime is
    // converted like the other dates of the same load.
    const Reader reader(value, key, map.LocalDates());
    ProgressionOfferSavegame record;
    record.State = static_cast<ProgressionOfferState>(reader.Int("State"));
    record.StartTime = reader.Date("StartTime");
    return record;
}

std::shared_ptr<IapSavegame> ReadIaps(const Reader& reader) {
    auto record = std::make_shared<IapSavegame>();
    record->PurchasedIapIdToAmount = reader.Map<int, int>(
        "PurchasedIapIdToAmount",
        [](const Reader& map, const std::string& key, const Json& value) { return map.ToInt32(value, key); });
    // ReadProgressionOffer has the parameters that Map passes to readValue, so it goes in
    // directly; offers are stored by value, not behind pointers.
    record->ProgressionOffers =
        reader.Map<int, ProgressionOfferSavegame>("ProgressionOffers", ReadProgressionOffer);
    record->NoAdsEnabled = reader.Bool("NoAdsEnabled");
    record->LastSessionToShowInterstitialOffer = reader.Int("LastSessionToShowInterstitialOffer");
    record->LastDailyRewardCollected = reader.Date("LastDailyRewardCollected");
    record->DailyRewardsCollected = reader.Int("DailyRewardsCollected");
    return record;
}

std::shared_ptr<InterstitialSavegame> ReadInterstitial(const Reader& reader) {
    auto record = std::make_shared<InterstitialSavegame>();
    record->LastSessionNumber = reader.Int("LastSessionNumber");
    record->SessionLevelStartCount = reader.Int("SessionLevelStartCount");
    return record;
}

// Records absent from the text stay null here. Unlike SavegameDataFactory, this creates no
// starting records, so users of the result must expect null members.
std::shared_ptr<SavegameData> ReadData(const Reader& reader) {
    auto data = std::make_shared<SavegameData>();
    data->Currencies = reader.Record<CurrenciesSavegame>("Currencies", ReadCurrencies);
    data->Energy = reader.Record<EnergySavegame>("Energy", ReadEnergy);
    data->Flags = reader.Record<FlagsSavegame>("Flags", ReadFlags);
    data->Analytics = reader.Record<AnalyticsSavegame>("Analytics", ReadAnalytics);
    data->Iaps = reader.Record<IapSavegame>("Iaps", ReadIaps);
    data->Interstitial = reader.Record<InterstitialSavegame>("Interstitial", ReadInterstitial);
    return data;
}

std::shared_ptr<SavegameMetadata> ReadMetadata(const Reader& reader) {
    auto metadata = std::make_shared<SavegameMetadata>();
    metadata->CreatedUtc = reader.Date("CreatedUtc");
    metadata->UpdatedUtc = reader.Date("UpdatedUtc");
    metadata->DeviceId = reader.Text("DeviceId");
    metadata->TotalPlayTime = reader.Span("TotalPlayTime");
    return metadata;
}

// Both ways of reading end here and differ only in localDates. An empty object is accepted: it
// gives an empty Id, version 0 and null Data and Metadata.
std::shared_ptr<Savegame> ReadSavegame(const Json& document, bool localDates) {
    if (!document.is_object()) {
        throw JsonReadError(std::string("a savegame must be a JSON object, found ") + document.type_name());
    }
    // The empty root path keeps error paths free of a leading dot: they begin with "Data" or
    // "Version".
    const Reader reader(document, "", localDates);
    auto savegame = std::make_shared<Savegame>();
    savegame->Id = reader.Text("Id");
    savegame->Version = reader.Int("Version");
    savegame->Data = reader.Record<SavegameData>("Data", ReadData);
    savegame->Metadata = reader.Record<SavegameMetadata>("Metadata", ReadMetadata);
    return savegame;
}

}  // namespace

SavegameJsonConverter::SavegameJsonConverter(std::shared_ptr<IPlatformProvider> platformProvider) {
    if (!platformProvider) throw std::invalid_argument("platformProvider");
    // This setting belongs to the process, not to this converter: constructing one changes the
    // layout of all later JsonConvert::Serialize calls. The provider is asked once and not kept.
    JsonConvert::SetDefaultSettings(JsonSerializerSettings{.Indented = platformProvider->IsEditor()});
}

std::string SavegameJsonConverter::Serialize(const Savegame& savegame) const {
    return JsonConvert::Serialize(ToDocument(savegame));
}

std::shared_ptr<Savegame> SavegameJsonConverter::Deserialize(std::string_view text) const {
    // The parsed document is a temporary that lives until ReadSavegame returns, long enough for
    // the readers that refer to it; the result holds its own copies.
    return ReadSavegame(JsonConvert::Parse(text), false);
}

// A savegame without data or metadata still gets both members, written as null.
nlohmann::ordered_json SavegameJsonConverter::ToDocument(const Savegame& savegame) const {
    const auto write = [](const auto& record) { return ToJson(record); };
    Json json = Json::object();
    json["Id"] = savegame.Id;
    json["Version"] = savegame.Version;
    json["Data"] = RecordToJson(savegame.Data, write);
    json["Metadata"] = RecordToJson(savegame.Metadata, write);
    return json;
}

std::shared_ptr<Savegame> SavegameJsonConverter::FromLoadedDocument(
    const nlohmann::ordered_json& document) const {
    // The true turns on local dates for the whole document, where Deserialize leaves the offsets
    // as written.
    return ReadSavegame(document, true);
}

}  // namespace qf
