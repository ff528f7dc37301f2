/*
 * Sells packages for in-game currency: a model weighs the player's balance against the price and
 * submits the purchase as a single transaction, and a presenter binds that model to a pooled view.
 * Both work in two steps, where the constructor checks its dependencies and reads catalogue data
 * and Initialize then sets up the live bindings. After that a balance change travels through the
 * can-buy property to the button, and a click travels back into Buy.
 */
#include "game/shop/energy/IgpModels.h"

#include <stdexcept>

#include "engine/rx/Operators.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/economy/transactions/TransactionData.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/shop/panels/ShopViews.h"
#include "game/ui/formatting/Formatter.h"

namespace qf {

IgpModel::IgpModel(std::shared_ptr<IDisposer> disposer, std::shared_ptr<const IIgpDefinitionData> definition,
                   std::shared_ptr<ICurrenciesPersistence> currenciesPersistence,
                   std::shared_ptr<ITransactionProcessor> transactionProcessor,
                   std::shared_ptr<IItemCatalog> itemCatalog)
    : _disposer(std::move(disposer)),
      _definition(std::move(definition)),
      _currenciesPersistence(std::move(currenciesPersistence)),
      _transactionProcessor(std::move(transactionProcessor)) {
    if (!_disposer || !_definition || !_currenciesPersistence || !_transactionProcessor || !itemCatalog)
        throw std::invalid_argument("IgpModel: a dependency is missing");
    // The payment item decides which balance Initialize watches; the catalogue is needed for this
    // lookup alone and is not kept.
    _costCurrencyType = itemCatalog->GetItem(_definition->Payment().Id()).GetItem().GetCurrencyType();
}

void IgpModel::Initialize() {
    // Captured by value, so the lambda below does not refer back to the model. At a cost of 50, a
    // balance of 50 gives true and 49 gives false.
    const int cost = Cost();
    auto canBuy = engine::rx::ToReadOnlyReactiveProperty<bool>(
        engine::rx::Select(_currenciesPersistence->GetCurrency(_costCurrencyType),
                           [cost](int amount) { return amount >= cost; }));
    _disposer->Add(canBuy);
    _canBuy = canBuy;
}

void IgpModel::Buy() {
    // Checked before the transaction is built, so a refused purchase never reaches the processor.
    if (!_canBuy->Value()) throw std::logic_error("Trying to buy without cash");
    _transactionProcessor->Process(TransactionData::Igp(_definition->Payment(), _definition->Payout()));
}

IgpPresenter::IgpPresenter(std::shared_ptr<IViewPool<ShopIgpPackageView>> viewPool,
                           std::shared_ptr<IIgpModel> model, std::shared_ptr<IDisposer> disposer,
                           TransformParent parent, std::shared_ptr<IItemCatalog> itemCatalog)
    : _viewPool(std::move(viewPool)),
      _model(std::move(model)),
      _disposer(std::move(disposer)),
      _parent(std::move(parent)) {
    if (!_viewPool || !_model || !_disposer || !itemCatalog)
        throw std::invalid_argument("IgpPresenter: a dependency is missing");
    const auto& payout = _model->Data().Payout();
    // Payout can be null as well as empty, and front() below needs at least one entry.
    if (!payout || payout->empty())
        throw std::out_of_range("The coin-priced package " + _model->Data().ProductName() + " pays nothing");
    _rewardIcon = itemCatalog->GetItem(payout->front().Id()).RewardIcon();
}

void IgpPresenter::Initialize() {
    _view = _viewPool->Spawn(*_disposer, _parent, false);
    ShopIgpPackageView& view = *_view;
    IButton& buy = view.BuyButton();
    AddTo(_model->CanBuy()->Subscribe([&buy](bool canBuy) { buy.SetInteractable(canBuy); }), *_disposer);
    // The click handler holds its own shared copy of the model instead of capturing the presenter.
    auto model = _model;
    AddTo(buy.OnButtonClicked()->Subscribe([model](const engine::rx::Unit&) { model->Buy(); }), *_disposer);
    buy.SetText(Formatter::Coins(_model->Cost(), true, true));
    view.SetTittle(_model->Data().ProductName());
    view.SetIcon(engine::ui::SpriteLibrary::Global().Resolve(_rewardIcon));
}

}  // namespace qf
