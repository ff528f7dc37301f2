/*
 * Turns each "Game" cheat into a single call on an economy model or on the currency persistence.
 * The container keeps no state beyond its four shared pointers, and none is checked before use, so
 * all of them must be set.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/di/Injection.h"
#include "game/debug/cheats/CheatContainer.h"
#include "game/economy/currencies/ICurrenciesPersistence.h"
#include "game/economy/energy/IDiscountedEnergyModel.h"
#include "game/economy/energy/IEnergyModel.h"

namespace qf {

// "Game": lives, the discount window and coins of the live savegame.
class GameCheatContainer final : public CheatContainer {
  public:
    static constexpr const char* KCategoryName = "Game";
    using Inject = engine::di::Deps<IEnergyModel, ICheatEnergyModel, ICheatDiscountedEnergyModel,
                                    ICheatCurrenciesPersistence>;

    GameCheatContainer(std::shared_ptr<IEnergyModel> energyModel,
                       std::shared_ptr<ICheatEnergyModel> cheatEnergyModel,
                       std::shared_ptr<ICheatDiscountedEnergyModel> discountedEnergyModel,
                       std::shared_ptr<ICheatCurrenciesPersistence> cheatCurrenciesPersistence);

    std::string CategoryName() const override { return KCategoryName; }

    bool DiscountedEnergyCheat() const { return _discountedEnergyModel->DiscountedEnergyEnabled(); }
    void SetDiscountedEnergyCheat(bool enabled) {
        _discountedEnergyModel->SetDiscountedEnergyEnabled(enabled);
    }
    // Asks for a full maximum on top of what the player has: with a maximum of 5 and 3 held, the
    // model is still asked to add 5, and it decides what happens to the surplus.
    void RestoreEnergy() { _energyModel->AddEnergy(_energyModel->MaxEnergy(), false); }
    void FiveSecondsToRecharge() { _cheatEnergyModel->FiveSecondsToRefill(); }
    void ZeroEnergy() { _cheatEnergyModel->RemovedAllLife(); }
    // Sets a fixed amount rather than adding one, so a second press asks for the same 99999 again.
    void GiveMeLotsOfCoins() { _cheatCurrenciesPersistence->SetAmount(99999, CurrencyType::Coins); }
    void RemoveAllMyCoins() { _cheatCurrenciesPersistence->SetAmount(0, CurrencyType::Coins); }

  protected:
    void DescribeMembers(CheatMembers& members) override;

  private:
    // The regular interface, used for AddEnergy and MaxEnergy; the two shortcuts go through
    // _cheatEnergyModel.
    std::shared_ptr<IEnergyModel> _energyModel;
    std::shared_ptr<ICheatEnergyModel> _cheatEnergyModel;
    std::shared_ptr<ICheatDiscountedEnergyModel> _discountedEnergyModel;
    std::shared_ptr<ICheatCurrenciesPersistence> _cheatCurrenciesPersistence;
};

}  // namespace qf
