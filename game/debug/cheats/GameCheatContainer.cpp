/*
 * Connects the "Game" options to the public methods in the header, one lambda for each. The
 * constructor only stores its four dependencies and calls none of them.
 */
#include "game/debug/cheats/GameCheatContainer.h"

#include <utility>

namespace qf {

GameCheatContainer::GameCheatContainer(
    std::shared_ptr<IEnergyModel> energyModel, std::shared_ptr<ICheatEnergyModel> cheatEnergyModel,
    std::shared_ptr<ICheatDiscountedEnergyModel> discountedEnergyModel,
    std::shared_ptr<ICheatCurrenciesPersistence> cheatCurrenciesPersistence)
    : _energyModel(std::move(energyModel)),
      _cheatEnergyModel(std::move(cheatEnergyModel)),
      _discountedEnergyModel(std::move(discountedEnergyModel)),
      _cheatCurrenciesPersistence(std::move(cheatCurrenciesPersistence)) {}

// The lambdas capture this, so an option built from them must not run after the container is gone.
void GameCheatContainer::DescribeMembers(CheatMembers& members) {
    // The value is read back through the model, so the switch shows the model's state and not a
    // copy kept here.
    members.Property<bool>(
        "DiscountedEnergyCheat", [this] { return DiscountedEnergyCheat(); },
        [this](bool enabled) { SetDiscountedEnergyCheat(enabled); }, 40);
    members.Method(
        "RestoreEnergy", [this] { RestoreEnergy(); }, 50);
    members.Method(
        "FiveSecondsToRecharge", [this] { FiveSecondsToRecharge(); }, 51);
    members.Method(
        "ZeroEnergy", [this] { ZeroEnergy(); }, 60);
    members.Method(
        "GiveMeLotsOfCoins", [this] { GiveMeLotsOfCoins(); }, 100);
    members.Method(
        "RemoveAllMyCoins", [this] { RemoveAllMyCoins(); }, 110);
}

}  // namespace qf
