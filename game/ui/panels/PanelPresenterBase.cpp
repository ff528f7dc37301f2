#include "game/ui/panels/PanelPresenterBase.h"

#include <stdexcept>
#include <utility>

#include "engine/di/TypeName.h"
#include "engine/tween/AwaitCompletion.h"

namespace qf {

namespace {

// Gives back the blocker id and clears the animating flag on every way out of an animation,
// failures included, so a panel never stays locked or leaves the screen blocked.
class AnimationLock {
  public:
    AnimationLock(IRaycastBlockerService& blocker, bool& isAnimating)
        : _blocker(blocker), _isAnimating(isAnimating), _blockerId(blocker.Block()) {
        _isAnimating = true;
    }
    ~AnimationLock() {
        ReleaseBlocker();
        _isAnimating = false;
    }
    AnimationLock(const AnimationLock&) = delete;
    AnimationLock& operator=(const AnimationLock&) = delete;

    void ReleaseBlocker() {
        if (std::exchange(_held, false)) _blocker.Remove(_blockerId);
    }

  private:
    IRaycastBlockerService& _blocker;
    bool& _isAnimating;
    int _blockerId;
    bool _held = true;
};

}  // namespace

PanelPresenterBase::PanelPresenterBase(std::type_index viewType, std::shared_ptr<IDisposer> disposer)
    : _viewType(viewType), _disposer(std::move(disposer)) {
    if (!_disposer) throw std::invalid_argument("disposer");
}

void PanelPresenterBase::Setup(std::shared_ptr<IPanelManagementService> panelManagementService,
                               std::shared_ptr<IRaycastBlockerService> raycastBlockerService,
                               std::shared_ptr<ILogger> logger) {
    if (!panelManagementService) throw std::invalid_argument("panelManagementService");
    if (!raycastBlockerService) throw std::invalid_argument("raycastBlockerService");
    if (!logger) throw std::invalid_argument("logger");
    panelManagementService->Register(*this, *_disposer);
    _panelManagementService = std::move(panelManagementService);
    _raycastBlockerService = std::move(raycastBlockerService);
    _logger = logger->SetTag("PanelPresenter");
}

PanelView& PanelPresenterBase::BaseView() {
    if (PanelView* view = _view.Get()) return *view;
    if (_viewTaken)
        throw std::logic_error("The view of the panel " + engine::di::TypeName(_viewType) +
                               " has been destroyed");
    std::shared_ptr<PanelView> view = TakeView();
    if (!view) throw std::logic_error("No view for the panel " + engine::di::TypeName(_viewType));
    _viewTaken = true;
    _view = view.get();
    view->SetVisible(false);
    InitializeView();
    return *view;
}

void PanelPresenterBase::Open() { OpenAsync().Forget(); }

void PanelPresenterBase::OpenWithoutFx() { OpenAsync().Forget(); }

void PanelPresenterBase::Close() { CloseAsync().Forget(); }

engine::task::Task<> PanelPresenterBase::OpenAsync() {
    if (_isAnimating) co_return;
    // A context torn down mid-animation must not free us under the awaiting frame.
    const std::shared_ptr<PanelPresenterBase> keepAlive = weak_from_this().lock();
    AnimationLock lock(*_raycastBlockerService, _isAnimating);
    // The view first: a view that cannot be made must not leave its type in the open list.
    PanelView& view = BaseView();
    _panelManagementService->OnBeforeOpen()->OnNext(_viewType);
    const engine::tween::TweenPtr show = view.Show();
    auto shown = engine::tween::AwaitCompletion(show);
    co_await shown;
    lock.ReleaseBlocker();
    _panelManagementService->OnOpened()->OnNext(_viewType);
}

engine::task::Task<> PanelPresenterBase::CloseAsync() {
    PanelView* view = _view.Get();
    if (_isAnimating || !view || !view->Visible()) co_return;
    const std::shared_ptr<PanelPresenterBase> keepAlive = weak_from_this().lock();
    AnimationLock lock(*_raycastBlockerService, _isAnimating);
    _panelManagementService->OnBeforeClose()->OnNext(_viewType);
    const engine::tween::TweenPtr hide = view->Hide();
    auto hidden = engine::tween::AwaitCompletion(hide);
    co_await hidden;
    lock.ReleaseBlocker();
    // Raised while still animating: the return flow reopening another panel runs in here.
    _panelManagementService->OnClosed()->OnNext(_viewType);
}

void PanelPresenterBase::Dispose() {
    if (PanelView* view = _view.Get()) view->SetVisible(false);
}

}  // namespace qf
