/*
 * Translates event parameters into the names each outside service expects and finds the parameter
 * for a numbered item slot of a transaction. The item slots form one unbroken block of enum
 * values, so their names come from a table by offset and their values from arithmetic; the other
 * parameters go through a switch. This makes the order of the enum part of the code's contract:
 * the table, the bases at the end and the range limits must change together with it.
 */
#include "game/analytics/vocabulary/EventParam.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "game/analytics/vocabulary/AnalyticsConstants.h"

namespace qf::EventParamExtensions {

namespace {

// The block has 9 payments and 9 payouts of 3 values each, 54 in all. A table with too many names
// does not compile, but one with too few compiles and leaves empty names at its end.
constexpr int kFirstItemSlot = static_cast<int>(EventParam::ItemPayment1Id);
constexpr int kLastItemSlot = static_cast<int>(EventParam::ItemPayout9Amount);
// Energy must stay the last enum value, since ThrowIfOutside rejects whatever comes after it.
constexpr int kLastParam = static_cast<int>(EventParam::Energy);

// The item slots' names are their own value names.
constexpr std::array<std::string_view, kLastItemSlot - kFirstItemSlot + 1> kItemSlotNames{
    "ItemPayment1Id",     "ItemPayment1Name",   "ItemPayment1Amount", "ItemPayment2Id",
    "ItemPayment2Name",   "ItemPayment2Amount", "ItemPayment3Id",     "ItemPayment3Name",
    "ItemPayment3Amount", "ItemPayment4Id",     "ItemPayment4Name",   "ItemPayment4Amount",
    "ItemPayment5Id",     "ItemPayment5Name",   "ItemPayment5Amount", "ItemPayment6Id",
    "ItemPayment6Name",   "ItemPayment6Amount", "ItemPayment7Id",     "ItemPayment7Name",
    "ItemPayment7Amount", "ItemPayment8Id",     "ItemPayment8Name",   "ItemPayment8Amount",
    "ItemPayment9Id",     "ItemPayment9Name",   "ItemPayment9Amount", "ItemPayout1Id",
    "ItemPayout1Name",    "ItemPayout1Amount",  "ItemPayout2Id",      "ItemPayout2Name",
    "ItemPayout2Amount",  "ItemPayout3Id",      "ItemPayout3Name",    "ItemPayout3Amount",
    "ItemPayout4Id",      "ItemPayout4Name",    "ItemPayout4Amount",  "ItemPayout5Id",
    "ItemPayout5Name",    "ItemPayout5Amount",  "ItemPayout6Id",      "ItemPayout6Name",
    "ItemPayout6Amount",  "ItemPayout7Id",      "ItemPayout7Name",    "ItemPayout7Amount",
    "ItemPayout8Id",      "ItemPayout8Name",    "ItemPayout8Amount",  "ItemPayout9Id",
    "ItemPayout9Name",    "ItemPayout9Amount",
};

// Catches numbers cast to EventParam that lie outside the enum's range, before they reach a table
// or switch.
void ThrowIfOutside(EventParam param) {
    const int value = static_cast<int>(param);
    if (value < 0 || value > kLastParam) {
        throw std::out_of_range("param: " + std::to_string(value) + " is no event parameter");
    }
}

bool IsItemSlot(EventParam param) {
    const int value = static_cast<int>(param);
    return value >= kFirstItemSlot && value <= kLastItemSlot;
}

// Slots count from 1 and each takes three values (id, name, amount), so base is the value of the
// wanted kind minus 3. For the amount of payment 2, 27 + 3 * 2 gives 33. A tenth item would run
// into the next block, which is why n is checked first.
EventParam ItemSlot(int n, int base) {
    if (n < 1 || n > 9) {
        throw std::logic_error("Item slot " + std::to_string(n) +
                               " does not exist: a transaction describes at most 9 items per list");
    }
    return static_cast<EventParam>(base + 3 * n);
}

}  // namespace

std::string ToFirebaseParams(EventParam param) {
    ThrowIfOutside(param);
    // The offset from the first slot is the table index: with ItemPayment1Id at 28, value 33 gives
    // index 5, "ItemPayment2Amount".
    if (IsItemSlot(param)) return std::string(kItemSlotNames[static_cast<int>(param) - kFirstItemSlot]);
    switch (param) {
        case EventParam::LevelNumber:
            // Parameters that the backend has a standard name for use the engine's AnalyticsNames;
            // the game's own come from FirebaseParams.
            return engine::services::AnalyticsNames::ParameterLevel;
        case EventParam::GameMode:
            return FirebaseParams::GameMode;
        case EventParam::LevelId:
            return FirebaseParams::LevelId;
        case EventParam::Score:
            return FirebaseParams::Score;
        case EventParam::Stars:
            return FirebaseParams::Stars;
        case EventParam::MaxCombo:
            return FirebaseParams::MaxCombo;
        case EventParam::PlayTimeInSeconds:
            return "playtime_seconds";
        case EventParam::IsDebug:
            return FirebaseParams::IsDebug;
        case EventParam::RamUsage:
            return FirebaseParams::RamUsage;
        case EventParam::AverageFPS:
            return FirebaseParams::AverageFPS;
        case EventParam::LevelVersion:
            return FirebaseParams::LevelVersion;
        case EventParam::HighestUnlockedLevel:
            return FirebaseParams::HighestUnlockedLevel;
        case EventParam::PowerUpType:
            return FirebaseParams::PowerUpType;
        case EventParam::AdPlacement:
            return FirebaseParams::AdPlacement;
        case EventParam::AdType:
            return FirebaseParams::AdType;
        case EventParam::SessionNumber:
            return FirebaseParams::SessionNumber;
        case EventParam::ProductId:
            // The product id travels under the standard item name parameter, and the price below
            // under the standard value parameter.
            return engine::services::AnalyticsNames::ParameterItemName;
        case EventParam::Currency:
            return engine::services::AnalyticsNames::ParameterCurrency;
        case EventParam::Price:
            return engine::services::AnalyticsNames::ParameterValue;
        case EventParam::TransactionId:
            return engine::services::AnalyticsNames::ParameterTransactionId;
        case EventParam::Reason:
            return FirebaseParams::Reason;
        case EventParam::FirebaseId:
            return FirebaseParams::FirebaseId;
        case EventParam::AdjustId:
            return FirebaseParams::AdjustId;
        case EventParam::AdvertisingId:
            return FirebaseParams::AdvertisingId;
        case EventParam::DeviceId:
            return FirebaseParams::DeviceId;
        case EventParam::StartUpTimeInSeconds:
            return FirebaseParams::StartUpTimeInSeconds;
        case EventParam::EconomyTransactionData:
            return FirebaseParams::EconomyTransactionData;
        case EventParam::Source:
            return FirebaseParams::Source;
        case EventParam::UserAction:
            return FirebaseParams::UserAction;
        case EventParam::UiType:
            return FirebaseParams::UiType;
        case EventParam::PanelName:
            return FirebaseParams::PanelName;
        case EventParam::Energy:
            return FirebaseParams::CurrentEnergy;
        default:
            break;
    }
    // Reached by a value that is in range but has no case above, so a newly added parameter fails
    // loudly until it is given a name.
    throw std::out_of_range("param");
}

// Unlike the backend's version, this one does not throw for a valid parameter without a name. It
// returns an empty text, as for Score or the item slots, and only a value outside the enum throws.
std::string ToAdjustParams(EventParam param) {
    ThrowIfOutside(param);
    switch (param) {
        case EventParam::LevelNumber:
            return AdjustParams::Level;
        case EventParam::GameMode:
            return AdjustParams::GameMode;
        case EventParam::LevelId:
            return AdjustParams::LevelId;
        case EventParam::PlayTimeInSeconds:
            return AdjustParams::Playtime;
        case EventParam::AdPlacement:
            return AdjustParams::AdPlacement;
        case EventParam::AdType:
            return AdjustParams::AdType;
        case EventParam::ProductId:
            return AdjustParams::ProductId;
        case EventParam::Reason:
            return AdjustParams::Reason;
        default:
            return "";
    }
}

// The payment bases 25 to 27 give the values 28 to 54 for slots 1 to 9. They are plain numbers, so
// a value inserted into the enum before the item slots shifts the block and all six bases have to
// follow.
EventParam GetItemPaymentIdParam(int n) { return ItemSlot(n, 25); }
EventParam GetItemPaymentNameParam(int n) { return ItemSlot(n, 26); }
EventParam GetItemPaymentAmountParam(int n) { return ItemSlot(n, 27); }
// Payouts start right after the payments: 52 + 3 * 1 is 55 for the first id, and 54 + 3 * 9 is 81
// for the last amount.
EventParam GetItemPayoutIdParam(int n) { return ItemSlot(n, 52); }
EventParam GetItemPayoutNameParam(int n) { return ItemSlot(n, 53); }
EventParam GetItemPayoutAmountParam(int n) { return ItemSlot(n, 54); }

}  // namespace qf::EventParamExtensions
