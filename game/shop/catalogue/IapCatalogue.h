/*
 * Describes the packages the shop can sell and the catalogue that finds them. A definition wraps a
 * block of plain fields, and the derived types add what coins and bundles need for display. The
 * catalogue holds them as shared pointers to const, keeps the four typed lists as given and adds
 * maps that point at the same objects. ShopModel reads the typed lists to create its package
 * models.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/economy/items/ItemDto.h"

namespace qf {

// Independent of the C++ class of a definition: the value comes from the fields, and both the
// catalogue and ShopModel group by it.
enum class IapType : int {
    CoinPackage = 0,
    BundleOffer = 1,
    ProgressionOffer = 2,
    PermanentMatchBarExtension = 3,
};

enum class IapProductType : int {
    Consumable = 0,
    NonConsumable = 1,
    Subscription = 2,
};

enum class BundleOfferBannerType : int {
    None = 0,
    BestValue = 1,
    Popular = 2,
};

// The read side shared by every package, whatever its kind. Store id and payouts come back by
// reference and live as long as the definition.
class IIapDefinitionData {
  public:
    virtual ~IIapDefinitionData() = default;
    virtual int Id() const = 0;
    virtual const std::string& StoreId() const = 0;
    virtual const ItemList& Payouts() const = 0;
    virtual IapProductType ProductType() const = 0;
    // The type is written with its namespace because, inside this class, the plain name means the
    // method.
    virtual qf::IapType IapType() const = 0;
    virtual bool RemoveAds() const = 0;
};

// One package of the shop catalogue.
class IapDefinitionData : public IIapDefinitionData {
  public:
    // The defaults do not make a valid package: the store id starts empty, and the catalogue
    // refuses a definition without one. Payouts start as an empty list made by MakeItemList.
    struct Fields {
        int Id = 0;
        std::string StoreId;
        IapProductType ProductType = IapProductType::Consumable;
        qf::IapType IapType = qf::IapType::CoinPackage;
        bool RemoveAds = false;
        std::string NameTerm;
        ItemList Payouts = MakeItemList({});
    };

    explicit IapDefinitionData(Fields fields) : _fields(std::move(fields)) {}

    int Id() const override { return _fields.Id; }
    const std::string& StoreId() const override { return _fields.StoreId; }
    const ItemList& Payouts() const override { return _fields.Payouts; }
    IapProductType ProductType() const override { return _fields.ProductType; }
    qf::IapType IapType() const override { return _fields.IapType; }
    bool RemoveAds() const override { return _fields.RemoveAds; }
    const std::string& NameTerm() const { return _fields.NameTerm; }
    // Translated at each call, so a language change shows at the next read.
    std::string LocalizedName() const;
    // Call it before the definition goes into a catalogue. The id map is built once, so a later
    // change would leave the definition filed under its old id; the catalogue's pointers to const
    // keep callers from doing so through them.
    void SetId(int id) { _fields.Id = id; }

  private:
    Fields _fields;
};

// The flag decides whether this coin package stays visible when the shop is minimised; the
// expanded shop shows it either way.
class CoinIapPackageDefinitionData : public IapDefinitionData {
  public:
    CoinIapPackageDefinitionData(Fields fields, bool visibleInMinimizedShop)
        : IapDefinitionData(std::move(fields)), _visibleInMinimizedShop(visibleInMinimizedShop) {}

    bool VisibleInMinimizedShop() const { return _visibleInMinimizedShop; }

  private:
    bool _visibleInMinimizedShop;
};

class BundleOfferDefinitionData : public IapDefinitionData {
  public:
    BundleOfferDefinitionData(Fields fields, BundleOfferBannerType bannerType, int priority)
        : IapDefinitionData(std::move(fields)), _bannerType(bannerType), _priority(priority) {}

    BundleOfferBannerType BannerType() const { return _bannerType; }
    // A larger number comes earlier when ShopModel sorts its offers.
    int Priority() const { return _priority; }

  private:
    BundleOfferBannerType _bannerType;
    int _priority;
};

// Adds no data. Being a type of its own keeps progression offers in their own list, and the
// inherited constructor takes the same fields, banner and priority. It does not set the IapType,
// which still has to be given in the fields.
class ProgressionOfferDefinitionData : public BundleOfferDefinitionData {
  public:
    using BundleOfferDefinitionData::BundleOfferDefinitionData;
};

// Shared pointers to const: lists, maps and models can hold one definition together, and none of
// them can alter it through the pointer.
template <class T>
using DefinitionList = std::vector<std::shared_ptr<const T>>;

class IIapCatalogue {
  public:
    virtual ~IIapCatalogue() = default;
    virtual const std::map<int, std::shared_ptr<const IapDefinitionData>>& IapsById() const = 0;
    virtual const std::map<std::string, std::shared_ptr<const IapDefinitionData>>& IapsByStoreIdDictionary()
        const = 0;
    // A type that no definition uses has no key. The lists hold base pointers, so banner, priority
    // and the coin flag are reached through the typed lists below.
    virtual const std::map<qf::IapType, DefinitionList<IapDefinitionData>>& IapsByIapType() const = 0;
    virtual const DefinitionList<BundleOfferDefinitionData>& BundleOffers() const = 0;
    // The order of each typed list is kept by ShopModel for its models, and so sets the order of
    // the rows in the shop.
    virtual const DefinitionList<CoinIapPackageDefinitionData>& CoinPackages() const = 0;
    virtual const DefinitionList<ProgressionOfferDefinitionData>& ProgressionOffers() const = 0;
    virtual const DefinitionList<IapDefinitionData>& OtherOffers() const = 0;
};

// The authored shop catalogue (content/config/IapCatalogue.json) and its lookups.
class IapCatalogue : public IIapCatalogue {
  public:
    using Interfaces = std::tuple<IIapCatalogue>;

    // std::invalid_argument when two packages share an id or a store id, or one has no store id.
    IapCatalogue(int nextItemId, DefinitionList<CoinIapPackageDefinitionData> coinPackages,
                 DefinitionList<BundleOfferDefinitionData> bundleOffers,
                 DefinitionList<ProgressionOfferDefinitionData> progressionOffers,
                 DefinitionList<IapDefinitionData> otherOffers);

    const std::map<int, std::shared_ptr<const IapDefinitionData>>& IapsById() const override { return _byId; }
    const std::map<std::string, std::shared_ptr<const IapDefinitionData>>& IapsByStoreIdDictionary()
        const override {
        return _byStoreId;
    }
    const std::map<qf::IapType, DefinitionList<IapDefinitionData>>& IapsByIapType() const override {
        return _byType;
    }
    const DefinitionList<BundleOfferDefinitionData>& BundleOffers() const override { return _bundleOffers; }
    const DefinitionList<CoinIapPackageDefinitionData>& CoinPackages() const override {
        return _coinPackages;
    }
    const DefinitionList<ProgressionOfferDefinitionData>& ProgressionOffers() const override {
        return _progressionOffers;
    }
    const DefinitionList<IapDefinitionData>& OtherOffers() const override { return _otherOffers; }

    // Returned as it was passed in; the constructor does not compare it with the ids of the
    // packages.
    int NextItemId() const { return _nextItemId; }
    // Every package, coin packages first, then bundles, progression offers and other offers.
    DefinitionList<IapDefinitionData> All() const;

  private:
    int _nextItemId;
    DefinitionList<CoinIapPackageDefinitionData> _coinPackages;
    DefinitionList<BundleOfferDefinitionData> _bundleOffers;
    DefinitionList<ProgressionOfferDefinitionData> _progressionOffers;
    DefinitionList<IapDefinitionData> _otherOffers;
    // The three maps are filled by the constructor and not touched again. They share the
    // definitions with the lists above, so each package exists once.
    std::map<int, std::shared_ptr<const IapDefinitionData>> _byId;
    std::map<std::string, std::shared_ptr<const IapDefinitionData>> _byStoreId;
    std::map<qf::IapType, DefinitionList<IapDefinitionData>> _byType;
};

}  // namespace qf
