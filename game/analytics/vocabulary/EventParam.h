#pragma once

#include <string>

namespace qf {

// Every analytics parameter. 28 to 81 are the item slots of a transaction: nine paid items, then
// nine granted items, each as id, name and amount.
enum class EventParam : int {
    LevelNumber = 0,
    GameMode = 1,
    LevelId = 2,
    Score = 3,
    Stars = 4,
    MaxCombo = 5,
    PlayTimeInSeconds = 6,
    IsDebug = 7,
    RamUsage = 8,
    AverageFPS = 9,
    LevelVersion = 10,
    HighestUnlockedLevel = 11,
    PowerUpType = 12,
    AdPlacement = 13,
    AdType = 14,
    SessionNumber = 15,
    ProductId = 16,
    Currency = 17,
    Price = 18,
    TransactionId = 19,
    Reason = 20,
    FirebaseId = 21,
    AdjustId = 22,
    AdvertisingId = 23,
    DeviceId = 24,
    StartUpTimeInSeconds = 25,
    EconomyTransactionData = 26,
    Source = 27,
    ItemPayment1Id = 28,
    ItemPayment1Name = 29,
    ItemPayment1Amount = 30,
    ItemPayment2Id = 31,
    ItemPayment2Name = 32,
    ItemPayment2Amount = 33,
    ItemPayment3Id = 34,
    ItemPayment3Name = 35,
    ItemPayment3Amount = 36,
    ItemPayment4Id = 37,
    ItemPayment4Name = 38,
    ItemPayment4Amount = 39,
    ItemPayment5Id = 40,
    ItemPayment5Name = 41,
    ItemPayment5Amount = 42,
    ItemPayment6Id = 43,
    ItemPayment6Name = 44,
    ItemPayment6Amount = 45,
    ItemPayment7Id = 46,
    ItemPayment7Name = 47,
    ItemPayment7Amount = 48,
    ItemPayment8Id = 49,
    ItemPayment8Name = 50,
    ItemPayment8Amount = 51,
    ItemPayment9Id = 52,
    ItemPayment9Name = 53,
    ItemPayment9Amount = 54,
    ItemPayout1Id = 55,
    ItemPayout1Name = 56,
    ItemPayout1Amount = 57,
    ItemPayout2Id = 58,
    ItemPayout2Name = 59,
    ItemPayout2Amount = 60,
    ItemPayout3Id = 61,
    ItemPayout3Name = 62,
    ItemPayout3Amount = 63,
    ItemPayout4Id = 64,
    ItemPayout4Name = 65,
    ItemPayout4Amount = 66,
    ItemPayout5Id = 67,
    ItemPayout5Name = 68,
    ItemPayout5Amount = 69,
    ItemPayout6Id = 70,
    ItemPayout6Name = 71,
    ItemPayout6Amount = 72,
    ItemPayout7Id = 73,
    ItemPayout7Name = 74,
    ItemPayout7Amount = 75,
    ItemPayout8Id = 76,
    ItemPayout8Name = 77,
    ItemPayout8Amount = 78,
    ItemPayout9Id = 79,
    ItemPayout9Name = 80,
    ItemPayout9Amount = 81,
    UserAction = 82,
    UiType = 83,
    PanelName = 84,
    Energy = 85,
};

namespace EventParamExtensions {
// The analytics backend's parameter name. Throws std::out_of_range naming "param" outside 0-85.
std::string ToFirebaseParams(EventParam param);
// The attribution callback parameter name, empty for one the attribution service does not
// receive. Throws std::out_of_range naming "param" outside 0-85.
std::string ToAdjustParams(EventParam param);

// The slots of the n-th paid and granted item, n from 1 to 9; any other n throws
// std::logic_error, so at most nine items of each list can be described.
EventParam GetItemPaymentIdParam(int n);
EventParam GetItemPaymentNameParam(int n);
EventParam GetItemPaymentAmountParam(int n);
EventParam GetItemPayoutIdParam(int n);
EventParam GetItemPayoutNameParam(int n);
EventParam GetItemPayoutAmountParam(int n);
}  // namespace EventParamExtensions

}  // namespace qf
