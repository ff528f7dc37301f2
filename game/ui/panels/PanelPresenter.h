#pragma once

#include <memory>
#include <stdexcept>
#include <typeindex>
#include <utility>

#include "engine/di/Container.h"
#include "engine/di/ContainerError.h"
#include "engine/di/TypeName.h"
#include "game/ui/panels/PanelPresenterBase.h"

namespace qf {

// Base of a panel's presenter over its view type TView (a PanelView). The view is bound as a
// template in this context or above and created on first use; the presenter registers under
// TView as it is constructed and de-registers when `disposer` (its context's scope) ends.
//
// A subclass takes the container and the scope and passes them on:
//   ShopPanelPresenter(std::shared_ptr<engine::di::Container> container, std::shared_ptr<IDisposer> disposer,
//                      std::shared_ptr<IShopModel> model)
//       : PanelPresenter(std::move(container), std::move(disposer)), _model(std::move(model)) {}
// and is bound to all its interfaces as a single.
template <class TView>
class PanelPresenter : public PanelPresenterBase {
    static_assert(std::is_base_of_v<PanelView, TView>,
                  "PanelPresenter<TView>: TView must derive from PanelView");

  public:
    TView& View() { return static_cast<TView&>(BaseView()); }

  protected:
    // The container is the one building the presenter: it provides the view lazily and the
    // panel service, input blocker and logger at once.
    PanelPresenter(const std::shared_ptr<engine::di::Container>& container,
                   std::shared_ptr<IDisposer> disposer)
        : PanelPresenterBase(std::type_index(typeid(TView)), std::move(disposer)),
          _container(Require(container)) {
        Setup(container->Resolve<IPanelManagementService>(), container->Resolve<IRaycastBlockerService>(),
              container->Resolve<ILogger>());
    }

    std::shared_ptr<PanelView> TakeView() override {
        std::shared_ptr<engine::di::Container> container = _container.lock();
        if (!container)
            throw engine::di::ContainerError("The presenter of " + engine::di::TypeName<TView>() +
                                             " outlived its container");
        return container->Resolve<TView>();
    }

  private:
    static const std::shared_ptr<engine::di::Container>& Require(
        const std::shared_ptr<engine::di::Container>& c) {
        if (!c) throw std::invalid_argument("container");
        return c;
    }

    // Weak: the presenter is one of the container's own singles.
    std::weak_ptr<engine::di::Container> _container;
};

}  // namespace qf
