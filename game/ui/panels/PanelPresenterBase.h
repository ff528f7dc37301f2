#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <typeindex>

#include "engine/di/Lifecycle.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/Handle.h"
#include "engine/task/Task.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/ui/blockers/IRaycastBlockerService.h"
#include "game/ui/panels/IPanelManagementService.h"
#include "game/ui/panels/IPanelPresenter.h"
#include "game/ui/panels/PanelView.h"

namespace qf {

// What every panel presenter shares, whatever its view type: the registration, the animated
// open and close behind the input blocker, and the four panel events. Requests that arrive
// while the panel animates are dropped, in both directions. Derive from PanelPresenter<TView>.
class PanelPresenterBase : public IPanelPresenter,
                           public engine::di::IInitializable,
                           public engine::rx::IDisposable,
                           public std::enable_shared_from_this<PanelPresenterBase> {
  public:
    using Interfaces = std::tuple<IPanelPresenter, engine::di::IInitializable, engine::rx::IDisposable>;

    ~PanelPresenterBase() override = default;
    PanelPresenterBase(const PanelPresenterBase&) = delete;
    PanelPresenterBase& operator=(const PanelPresenterBase&) = delete;

    // Both start the open and let it run; OpenWithoutFx plays the same animation.
    void Open() override;
    virtual void OpenWithoutFx();
    void Close() override;
    virtual engine::task::Task<> OpenAsync();
    engine::task::Task<> CloseAsync() override;
    // Empty here; subclasses subscribe to their models.
    void Initialize() override {}
    // Hides the view if it exists.
    void Dispose() override;

    std::type_index ViewType() const final { return _viewType; }
    bool IsAnimating() const noexcept { return _isAnimating; }
    // The view has been created and is still alive.
    bool HasView() const { return static_cast<bool>(_view); }
    const std::shared_ptr<IDisposer>& Disposer() const noexcept { return _disposer; }

  protected:
    PanelPresenterBase(std::type_index viewType, std::shared_ptr<IDisposer> disposer);

    // Registers with the panel service, first thing, then keeps the services.
    void Setup(std::shared_ptr<IPanelManagementService> panelManagementService,
               std::shared_ptr<IRaycastBlockerService> raycastBlockerService,
               std::shared_ptr<ILogger> logger);

    // Runs once, when the view has just been created (hidden): wire the close button and content.
    virtual void InitializeView() = 0;
    // The view from the lazy provider; only called until it has been created once.
    virtual std::shared_ptr<PanelView> TakeView() = 0;

    // Creates the view on first use. Throws std::logic_error once a created view has been
    // destroyed: its single binding can only hand out the same dead view again.
    PanelView& BaseView();

    // For presenters that animate their view by their own means (the toast strip), so that the
    // base open and close leave it alone meanwhile.
    void SetIsAnimating(bool isAnimating) noexcept { _isAnimating = isAnimating; }

    IPanelManagementService& PanelManagementService() const { return *_panelManagementService; }
    IRaycastBlockerService& RaycastBlockerService() const { return *_raycastBlockerService; }
    const std::shared_ptr<ILogger>& Logger() const noexcept { return _logger; }

  private:
    std::type_index _viewType;
    std::shared_ptr<IDisposer> _disposer;
    engine::scene::Handle<PanelView> _view;
    bool _viewTaken = false;
    std::shared_ptr<IPanelManagementService> _panelManagementService;
    std::shared_ptr<IRaycastBlockerService> _raycastBlockerService;
    std::shared_ptr<ILogger> _logger;
    bool _isAnimating = false;
};

}  // namespace qf
