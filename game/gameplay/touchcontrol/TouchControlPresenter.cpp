/*
 * Connects button, model and view: pointer down and up start and stop the drag in the model, and
 * the model's centre and finger position then move the base and knob. Initialize has to run once
 * for any of this to happen; the constructor only checks and stores its arguments.
 */
#include "game/gameplay/touchcontrol/TouchControlPresenter.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/rx/Operators.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/ui/buttons/IButton.h"

namespace qf {

TouchControlPresenter::TouchControlPresenter(std::shared_ptr<ITouchControlModel> model,
                                             std::shared_ptr<TouchControlView> view,
                                             std::shared_ptr<IDisposer> disposer)
    : _model(std::move(model)), _view(std::move(view)), _disposer(std::move(disposer)) {
    if (!_model) throw std::invalid_argument("model");
    if (!_view) throw std::invalid_argument("view");
    if (!_disposer) throw std::invalid_argument("disposer");
}

void TouchControlPresenter::Initialize() {
    IButton& button = _view->ControlButton();
    // The callbacks hold raw pointers, so the subscriptions must end before model and view are
    // destroyed.
    ITouchControlModel* model = _model.get();
    TouchControlView* view = _view.get();
    AddTo(
        button.OnPointerDownObservable()->Subscribe([model](const engine::rx::Unit&) { model->StartDrag(); }),
        *_disposer);
    AddTo(button.OnPointerUpObservable()->Subscribe([model](const engine::rx::Unit&) { model->StopDrag(); }),
          *_disposer);
    AddTo(_model->Center()->Subscribe(
              [view](const std::optional<glm::vec2>& center) { view->CenterOn(center); }),
          *_disposer);
    // Positions arriving outside a drag are dropped, leaving the knob centred.
    AddTo(
        engine::rx::Where(_model->InputLocation(), [model](const glm::vec2&) { return model->IsDragging(); })
            ->Subscribe([view](const glm::vec2& position) { view->Drag(position); }),
        *_disposer);
}

}  // namespace qf
