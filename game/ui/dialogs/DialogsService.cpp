/*
 * Runs a dialog as one coroutine: it gets the box, plays the show animation, types each page and
 * waits for taps, then hides the box. The box is spawned at the first dialog and reused by later
 * ones. Other code may destroy the box during a wait, so its handle is tested again after each one
 * before the view is touched.
 */
#include "game/ui/dialogs/DialogsService.h"

#include <stdexcept>
#include <utility>

#include "engine/task/FirstValue.h"
#include "game/ui/buttons/IButton.h"

namespace qf {

DialogsService::DialogsService(std::shared_ptr<IViewPool<DialogsView>> viewPool,
                               std::shared_ptr<IDisposer> disposer)
    : _viewPool(std::move(viewPool)), _disposer(std::move(disposer)) {
    if (!_viewPool) throw std::invalid_argument("viewPool");
    if (!_disposer) throw std::invalid_argument("disposer");
}

engine::scene::Handle<DialogsView> DialogsService::View() {
    if (!_spawnedView) {
        // The pool's object is switched off right after spawning, so the box stays unseen until
        // ShowDialog runs.
        _spawnedView = _viewPool->Spawn(*_disposer, nullptr, false);
        if (DialogsView* view = _spawnedView.Get()) view->GetGameObject().SetActive(false);
    }
    return _spawnedView;
}

engine::task::Task<engine::rx::Unit> DialogsService::NextForwardClick(DialogsView& view) const {
    IButton* button = view.ForwardButton();
    if (!button) throw std::logic_error("The dialog box " + view.Name() + " has no forward button");
    return engine::task::FirstValue(button->OnButtonClicked(), _disposer->CancellationToken());
}

engine::task::Task<> DialogsService::DisplayDialog(std::vector<std::string> dialogPages,
                                                   DialogCharacterPosition position) {
    // Holds the service alive across the waits, since the coroutine goes on using its members. The
    // service must therefore be owned by a shared_ptr.
    const std::shared_ptr<DialogsService> keepAlive = shared_from_this();
    struct ShowingFlag {
        bool& showing;
        ~ShowingFlag() { showing = false; }
    } flag{_showing};
    // The flag's destructor undoes this on every way out: the normal end, an early return or an
    // exception.
    _showing = true;

    const engine::scene::Handle<DialogsView> view = View();
    if (!view) throw std::logic_error("The dialog box pool gave no view");
    auto shown = view->ShowDialog(position);
    co_await shown;
    for (const std::string& page : dialogPages) {
        if (!view) co_return;
        view->SetDialogText(page);
        auto click = NextForwardClick(*view);
        co_await click;
        if (!view) co_return;
        const engine::tween::SequencePtr& typing = view->TypingSequence();
        // A tap during typing only completes the page, so a second tap is awaited before the loop
        // moves on.
        if (typing && typing->IsPlaying()) {
            typing->Complete(true);
            auto again = NextForwardClick(*view);
            co_await again;
        }
    }
    if (!view) co_return;
    auto hidden = view->HideDialog();
    co_await hidden;
}

}  // namespace qf
