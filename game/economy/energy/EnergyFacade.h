/*
 * Gives the UI one object to read and act on energy through, while the state stays in the three
 * models. Reactive values are passed on as the models hand them out, so subscribers follow the
 * models directly; the plain values are snapshots of the call and have to be asked for again. The
 * two refill actions go straight to the refill model.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <utility>

#include "game/economy/energy/IDiscountedEnergyModel.h"
#include "game/economy/energy/IEnergyModel.h"
#include "game/economy/energy/IEnergyRefillModel.h"

namespace qf {

// What the lives widget and the energy refill panel read, from the three energy models.
class EnergyFacade {
  public:
    EnergyFacade(std::shared_ptr<IEnergyModel> energyModel,
                 std::shared_ptr<IDiscountedEnergyModel> discountedEnergyModel,
                 std::shared_ptr<IEnergyRefillModel> energyRefillModel)
        : _energyModel(std::move(energyModel)),
          _discountedEnergyModel(std::move(discountedEnergyModel)),
          _energyRefillModel(std::move(energyRefillModel)) {
        // The members are checked, not the parameters, which are empty once moved from.
        if (!_energyModel) throw std::invalid_argument("energyModel");
        if (!_discountedEnergyModel) throw std::invalid_argument("discountedEnergyModel");
        if (!_energyRefillModel) throw std::invalid_argument("energyRefillModel");
    }

    // Counts only while lives are missing: EnergyModel cancels this countdown at the cap.
    engine::rx::ReadOnlyReactiveProperty<double> SecondsLeftToRefill() const {
        return _energyModel->SecondsLeftToRefill();
    }
    engine::rx::ReadOnlyReactiveProperty<int> Energy() const { return _energyModel->CurrentAmount(); }
    engine::rx::ReadOnlyReactiveProperty<bool> DiscountedEnergyActive() const {
        return _discountedEnergyModel->IsActive();
    }
    engine::rx::ReadOnlyReactiveProperty<double> DiscountedEnergySecondsLeft() const {
        return _discountedEnergyModel->SecondsLeft();
    }
    bool HasEnergy() const { return _energyModel->HasEnergy(); }
    // Depends on whether the discount window is running at the moment of the call, so a shown cost
    // has to be read again when DiscountedEnergyActive changes.
    int LevelEnergyCost() const { return _energyModel->LevelEnergyCost(); }
    int RefillCost() const { return _energyRefillModel->RefillCost(); }
    engine::rx::ReadOnlyReactiveProperty<double> SecondsLeftToAdRefillCooldownReset() const {
        return _energyRefillModel->SecondsLeftToAdRefillCooldownReset();
    }
    engine::rx::ReadOnlyReactiveProperty<int> AdRefillsDoneToday() const {
        return _energyRefillModel->AdRefillsDoneToday();
    }
    engine::rx::ReadOnlyReactiveProperty<bool> CanRefillWithAd() const {
        return _energyRefillModel->CanRefillWithAd();
    }
    engine::rx::ReadOnlyReactiveProperty<bool> CanRefillWithCoins() const {
        return _energyRefillModel->CanRefillWithCoins();
    }
    // CanRefillWithAd is not consulted here; the call is forwarded as it is.
    void GiveAdRewardRefill() { _energyRefillModel->GiveAdRewardRefill(); }
    void PurchaseRefillWithCoins() { _energyRefillModel->PurchaseRefillWithCoins(); }

  private:
    std::shared_ptr<IEnergyModel> _energyModel;
    std::shared_ptr<IDiscountedEnergyModel> _discountedEnergyModel;
    std::shared_ptr<IEnergyRefillModel> _energyRefillModel;
};

}  // namespace qf
