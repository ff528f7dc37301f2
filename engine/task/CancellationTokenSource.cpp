/*
 * Forwards cancel and dispose requests to a state shared with the tokens, and holds the
 * registrations that tie a linked source to its parent tokens. A moved-from source has no state,
 * hence the null checks.
 */
#include "engine/task/CancellationTokenSource.h"

#include <utility>

namespace engine::task {

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource() { Dispose(); }

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : _state(std::move(other._state)), _links(std::move(other._links)) {}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
    if (this != &other) {
        Dispose();
        _state = std::move(other._state);
        _links = std::move(other._links);
    }
    return *this;
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(
    const std::vector<CancellationToken>& tokens) {
    CancellationTokenSource linked;
    // The parents' callbacks hold the state weakly, so a long-lived parent does not keep it alive.
    // A parent already cancelled runs its callback inside Register, and the linked source is
    // returned cancelled.
    std::weak_ptr<detail::CancellationState> weak = linked._state;
    for (const auto& token : tokens) {
        linked._links.push_back(token.Register([weak] {
            if (auto state = weak.lock()) state->Cancel();
        }));
    }
    return linked;
}

void CancellationTokenSource::Cancel() {
    // A callback may destroy this source; the local copy keeps the state alive to the end.
    if (auto state = _state) state->Cancel();
}

void CancellationTokenSource::Dispose() {
    // Emptied before disposing, so a nested call finds no links to dispose twice.
    auto links = std::move(_links);
    _links.clear();
    for (auto& link : links) link->Dispose();
    if (auto state = _state) state->Dispose();
}

}  // namespace engine::task
