/*
 * Plays each toast request as a coroutine that waits for the show animation, the hold and the hide
 * animation in turn. The subscription made in Initialize leads to OnShow, which clears away the
 * previous run before it starts the next. The object must already be owned by a shared_ptr when
 * Initialize runs.
 */
#include "game/ui/toasts/ToasterMessagePresenter.h"

#include <stdexcept>
#include <utility>

#include "engine/task/Awaiters.h"
#include "engine/tween/AwaitCompletion.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/foundation/scopes/TransientDisposer.h"

namespace qf {

ToasterMessagePresenter::ToasterMessagePresenter(std::shared_ptr<engine::di::Container> container,
                                                 std::shared_ptr<IDisposer> disposer,
                                                 std::shared_ptr<IToasterMessageModel> model)
    : PanelPresenter(std::move(container), disposer), _model(std::move(model)) {
    if (!_model) throw std::invalid_argument("model");
    // The base received a copy of `disposer`, not a moved one, because it is needed again here.
    _transientDisposer = TransientDisposer::Create(disposer);
}

void ToasterMessagePresenter::Initialize() {
    // Weak, so the subscription does not keep the presenter alive.
    const std::weak_ptr<PanelPresenterBase> weak = weak_from_this();
    AddTo(_model->OnShow()->Subscribe([weak](const ToasterMessageData& data) {
        if (auto self = weak.lock()) static_cast<ToasterMessagePresenter&>(*self).OnShow(data);
    }),
          *Disposer());
}

void ToasterMessagePresenter::OnShow(const ToasterMessageData& data) {
    // The order matters: the old waits are cancelled, the old tweens stopped, and only then is the
    // token read, so that it belongs to the new toast.
    _transientDisposer->Clear();
    View().StopAnimations();
    Show(data.Message, data.SecondsDuration, _transientDisposer->CancellationToken()).Forget();
}

// The message is taken by value because the coroutine outlives the event data it came from.
engine::task::Task<> ToasterMessagePresenter::Show(std::string message, float secondsDuration,
                                                   engine::task::CancellationToken token) {
    // Holds the presenter across the waits, since the code after each one still uses `this` and
    // the view.
    const std::shared_ptr<PanelPresenterBase> keepAlive = weak_from_this().lock();
    ToasterMessageView& view = View();
    view.SetText(message);
    SetIsAnimating(true);
    auto shown = engine::tween::AwaitCompletion(view.Show(), token);
    co_await shown;
    auto hold = engine::task::Delay(secondsDuration, engine::time::TimeType::Scaled, token);
    co_await hold;
    auto hidden = engine::tween::AwaitCompletion(view.Hide(), token);
    co_await hidden;
    // A replaced toast never gets here: the flag belongs to the one that replaced it.
    SetIsAnimating(false);
}

}  // namespace qf
