/*
 * Applies single items to the currency record, the energy model or the discounted-energy model,
 * one class per item type. Validate holds the checks that can refuse an item up front, and the
 * Process methods then change the model. The affordability streams follow the live balance, while
 * a discounted-energy window refuses every payment call by throwing.
 */
#include "game/economy/processors/Processors.h"

#include <stdexcept>
#include <utility>

#include "engine/rx/Operators.h"
#include "game/economy/transactions/TransactionException.h"

namespace qf {

namespace {

// Rejects 0 as well as negatives, so 1 is the smallest amount that passes.
void RequirePositive(int amount) {
    if (amount <= 0) throw TransactionException(kAmountNotPositive);
}

constexpr const char* kWindowAsPayment = "Discounted Energy can't be used as a payment.";

}  // namespace

CurrenciesProcessor::CurrenciesProcessor(std::shared_ptr<ICurrenciesPersistence> currenciesPersistence)
    : _currenciesPersistence(std::move(currenciesPersistence)) {
    if (!_currenciesPersistence) throw std::invalid_argument("currenciesPersistence");
}

void CurrenciesProcessor::Validate(const Item& item, int amount, ProcessType) const {
    RequirePositive(amount);
    // Throws for a currency the record does not hold.
    _currenciesPersistence->GetCurrency(item.GetCurrencyType());
}

void CurrenciesProcessor::ProcessPayout(const Item& item, int amount) {
    _currenciesPersistence->AddCurrency(amount, item.GetCurrencyType());
}

void CurrenciesProcessor::ProcessPayment(const Item& item, int amount) {
    _currenciesPersistence->SubtractCurrency(amount, item.GetCurrencyType());
}

// The price is captured by value because the stream outlives this call. An exact match is enough:
// a balance of 100 affords a price of 100.
engine::rx::Observable<bool> CurrenciesProcessor::CanProcessPayment(const Item& item, int paymentAmount) {
    return engine::rx::Select(_currenciesPersistence->GetCurrency(item.GetCurrencyType()),
                              [paymentAmount](const int& balance) { return balance >= paymentAmount; });
}

EnergyProcessor::EnergyProcessor(std::shared_ptr<IEnergyModel> energyModel)
    : _energyModel(std::move(energyModel)) {
    if (!_energyModel) throw std::invalid_argument("energyModel");
}

void EnergyProcessor::Validate(const Item&, int amount, ProcessType) const { RequirePositive(amount); }

void EnergyProcessor::ProcessPayout(const Item&, int amount) { _energyModel->AddEnergy(amount, false); }

void EnergyProcessor::ProcessPayment(const Item&, int amount) {
    // Repeats the check of Validate for direct callers; without it an amount of 0 or -2 would skip
    // the loop and charge nothing silently.
    RequirePositive(amount);
    // An amount of 3 becomes three separate removals of one life.
    for (int i = 0; i < amount; ++i) _energyModel->RemoveEnergy(1);
}

engine::rx::Observable<bool> EnergyProcessor::CanProcessPayment(const Item&, int paymentAmount) {
    return engine::rx::Select(_energyModel->CurrentAmount(),
                              [paymentAmount](const int& lives) { return lives >= paymentAmount; });
}

DiscountedEnergyProcessor::DiscountedEnergyProcessor(
    std::shared_ptr<IDiscountedEnergyModel> discountedEnergyModel)
    : _discountedEnergyModel(std::move(discountedEnergyModel)) {
    if (!_discountedEnergyModel) throw std::invalid_argument("discountedEnergyModel");
}

void DiscountedEnergyProcessor::Validate(const Item&, int amount, ProcessType processType) const {
    // Comes before the amount test, so a payment of 0 also ends in logic_error. That type is not a
    // TransactionException, and a handler for the latter does not catch it.
    if (processType == ProcessType::Payment) throw std::logic_error(kWindowAsPayment);
    RequirePositive(amount);
}

// An amount of 3 adds the same seconds as an amount of 1.
void DiscountedEnergyProcessor::ProcessPayout(const Item& item, int) {
    _discountedEnergyModel->AddSeconds(
        DiscountedEnergyTypeExtensions::ToSeconds(item.GetDiscountedEnergyType()));
}

void DiscountedEnergyProcessor::ProcessPayment(const Item&, int) { throw std::logic_error(kWindowAsPayment); }

// Throws at the call itself instead of returning a stream that yields false.
engine::rx::Observable<bool> DiscountedEnergyProcessor::CanProcessPayment(const Item&, int) {
    throw std::logic_error(kWindowAsPayment);
}

}  // namespace qf
