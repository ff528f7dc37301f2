#pragma once

#include <memory>
#include <tuple>

#include "game/economy/currencies/ICurrenciesPersistence.h"
#include "game/economy/energy/IDiscountedEnergyModel.h"
#include "game/economy/energy/IEnergyModel.h"
#include "game/economy/processors/IProcessor.h"

namespace qf {

class CurrenciesProcessor : public IProcessor {
  public:
    using Interfaces = std::tuple<IProcessor>;

    explicit CurrenciesProcessor(std::shared_ptr<ICurrenciesPersistence> currenciesPersistence);

    ItemType GetItemType() const override { return ItemType::Currencies; }
    void Validate(const Item& item, int amount, ProcessType processType) const override;
    void ProcessPayout(const Item& item, int amount) override;
    void ProcessPayment(const Item& item, int amount) override;
    engine::rx::Observable<bool> CanProcessPayment(const Item& item, int paymentAmount) override;

  private:
    std::shared_ptr<ICurrenciesPersistence> _currenciesPersistence;
};

class EnergyProcessor : public IProcessor {
  public:
    using Interfaces = std::tuple<IProcessor>;

    explicit EnergyProcessor(std::shared_ptr<IEnergyModel> energyModel);

    ItemType GetItemType() const override { return ItemType::Energy; }
    void Validate(const Item& item, int amount, ProcessType processType) const override;
    // Lives up to the cap; the HUD catches up later.
    void ProcessPayout(const Item& item, int amount) override;
    // One life per unit; at 0 lives each further unit is refused with an error line.
    void ProcessPayment(const Item& item, int amount) override;
    engine::rx::Observable<bool> CanProcessPayment(const Item& item, int paymentAmount) override;

  private:
    std::shared_ptr<IEnergyModel> _energyModel;
};

class DiscountedEnergyProcessor : public IProcessor {
  public:
    using Interfaces = std::tuple<IProcessor>;

    explicit DiscountedEnergyProcessor(std::shared_ptr<IDiscountedEnergyModel> discountedEnergyModel);

    ItemType GetItemType() const override { return ItemType::DiscountedEnergy; }
    // A window is never a payment: std::logic_error "Discounted Energy can't be used as a payment.".
    void Validate(const Item& item, int amount, ProcessType processType) const override;
    // One window of the item's length, whatever the amount.
    void ProcessPayout(const Item& item, int amount) override;
    void ProcessPayment(const Item& item, int amount) override;
    engine::rx::Observable<bool> CanProcessPayment(const Item& item, int paymentAmount) override;

  private:
    std::shared_ptr<IDiscountedEnergyModel> _discountedEnergyModel;
};

}  // namespace qf
