/*
 * Checks the authored shop packages and builds the lookups by id, by store id and by type. The
 * constructor takes the four lists, joins them through All and indexes the result, so an invalid
 * catalogue throws and no object comes into being.
 */
#include "game/shop/catalogue/IapCatalogue.h"

#include <stdexcept>

#include "engine/localization/LocalizationManager.h"

namespace qf {

std::string IapDefinitionData::LocalizedName() const {
    return engine::localization::LocalizationManager::Shared().GetTranslation(_fields.NameTerm);
}

IapCatalogue::IapCatalogue(int nextItemId, DefinitionList<CoinIapPackageDefinitionData> coinPackages,
                           DefinitionList<BundleOfferDefinitionData> bundleOffers,
                           DefinitionList<ProgressionOfferDefinitionData> progressionOffers,
                           DefinitionList<IapDefinitionData> otherOffers)
    : _nextItemId(nextItemId),
      _coinPackages(std::move(coinPackages)),
      _bundleOffers(std::move(bundleOffers)),
      _progressionOffers(std::move(progressionOffers)),
      _otherOffers(std::move(otherOffers)) {
    const auto all = All();
    for (const auto& definition : all) {
        // emplace does not overwrite: with two packages of id 7 the second insert reports false
        // and the constructor throws.
        if (!_byId.emplace(definition->Id(), definition).second)
            throw std::invalid_argument("Two shop packages share the id " + std::to_string(definition->Id()));
    }
    // A second pass, so duplicate ids are reported first and the id in these messages names a
    // single package.
    for (const auto& definition : all) {
        if (definition->StoreId().empty())
            throw std::invalid_argument("The shop package " + std::to_string(definition->Id()) +
                                        " has no store id");
        if (!_byStoreId.emplace(definition->StoreId(), definition).second)
            throw std::invalid_argument("Two shop packages share the store id \"" + definition->StoreId() +
                                        "\"");
    }
    // Each type's list follows the order of All.
    for (const auto& definition : all) _byType[definition->IapType()].push_back(definition);
}

DefinitionList<IapDefinitionData> IapCatalogue::All() const {
    DefinitionList<IapDefinitionData> all;
    // Copies the pointers, not the definitions, and widens them to the base type.
    all.insert(all.end(), _coinPackages.begin(), _coinPackages.end());
    all.insert(all.end(), _bundleOffers.begin(), _bundleOffers.end());
    all.insert(all.end(), _progressionOffers.begin(), _progressionOffers.end());
    all.insert(all.end(), _otherOffers.begin(), _otherOffers.end());
    return all;
}

}  // namespace qf
