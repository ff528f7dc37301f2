/*
 * Describes the packages that the energy shop sells for coins and holds them in a fixed list. Each
 * definition joins a name, one price item and a payout list, and the catalogue hands out the
 * definitions through read-only interfaces. Everything is set in the constructors and has no
 * setters, so one definition can be shared by several users.
 */
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/economy/items/ItemDto.h"

namespace qf {

// Nothing uses it.
enum class IgpType : int {
    InfiniteLivesPackage = 0,
};

// One package sold for coins: its title, price and payout.
class IIgpDefinitionData {
  public:
    virtual ~IIgpDefinitionData() = default;
    virtual const ItemDto& Payment() const = 0;
    virtual const ItemList& Payout() const = 0;
    virtual const std::string& ProductName() const = 0;
};

// The getters return references into this object, so they are valid only as long as the definition
// lives.
class IgpDefinitionData : public IIgpDefinitionData {
  public:
    // The payout pointer is stored as given, without a null check, so a definition built with a
    // null list returns null from Payout().
    IgpDefinitionData(std::string productName, CurrencyItemDto cost, ItemList payout)
        : _productName(std::move(productName)), _cost(cost), _payout(std::move(payout)) {}

    // The price is a CurrencyItemDto seen through its base type, which loses nothing because the
    // derived type adds no data.
    const ItemDto& Payment() const override { return _cost; }
    const ItemList& Payout() const override { return _payout; }
    const std::string& ProductName() const override { return _productName; }

  private:
    std::string _productName;
    CurrencyItemDto _cost;
    ItemList _payout;
};

class IIgpCatalogue {
  public:
    virtual ~IIgpCatalogue() = default;
    // In display order.
    virtual const std::vector<std::shared_ptr<const IIgpDefinitionData>>& EnergyShopPackages() const = 0;
};

// The authored coin-priced packages of the energy shop (content/config/IgpCatalogue.json).
class IgpCatalogue : public IIgpCatalogue {
  public:
    using Interfaces = std::tuple<IIgpCatalogue>;

    explicit IgpCatalogue(std::vector<std::shared_ptr<const IIgpDefinitionData>> energyShopPackages)
        : _energyShopPackages(std::move(energyShopPackages)) {}

    const std::vector<std::shared_ptr<const IIgpDefinitionData>>& EnergyShopPackages() const override {
        return _energyShopPackages;
    }

  private:
    // Keeps the order in which the constructor received the packages; nothing here sorts or
    // filters them.
    std::vector<std::shared_ptr<const IIgpDefinitionData>> _energyShopPackages;
};

}  // namespace qf
