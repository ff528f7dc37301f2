/*
 * Keeps a list of tweens and moves each playing one forward by the frame's scaled or unscaled
 * delta. Tweens that died or joined a sequence stay in the list, skipped, until Compact takes them
 * out once the outermost Update is done. Compact also makes dead tweens drop their callbacks and
 * targets.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace engine::tween {

namespace {

TweenManager* currentManager = nullptr;

TweenManager& ProcessManager() {
    static TweenManager manager;
    return manager;
}

}  // namespace

TweenManager::TweenManager() { _tweens.reserve(64); }

TweenManager::~TweenManager() {
    // Moved out first, so that a destructor run by the release cannot change the list being
    // walked.
    auto tweens = std::move(_tweens);
    for (const TweenPtr& tween : tweens) {
        tween->_active = false;
        tween->ReleaseResources();
    }
}

TweenManager& TweenManager::Current() { return currentManager ? *currentManager : ProcessManager(); }

TweenManager::CurrentScope::CurrentScope(TweenManager& manager) : _previous(currentManager) {
    currentManager = &manager;
}

// Restores what was current before, so scopes must end in the reverse order of their creation.
TweenManager::CurrentScope::~CurrentScope() { currentManager = _previous; }

void TweenManager::Add(TweenPtr tween) {
    if (!tween) return;
    _tweens.push_back(std::move(tween));
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    // A callback may call Update again; only the outermost call may compact, as the outer loop
    // still relies on its indices.
    ++_updateDepth;
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The raw pointer stays valid: the vector keeps its element alive even if it grows.
        Tween* tween = _tweens[i].get();
        if (!tween->_active || tween->_nested) {
            _dirty = true;
            continue;
        }
        if (!tween->_playing || tween->_complete) continue;
        tween->Advance(tween->_timeType == time::TimeType::Scaled ? scaledDelta : unscaledDelta);
        if (!tween->_active) _dirty = true;
    }
    --_updateDepth;
    if (_dirty && _updateDepth == 0) Compact();
}

// Keeps the survivors in order: from live A, dead B, live C, C moves to slot 1 and B to _removed.
void TweenManager::Compact() {
    _dirty = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        if (_tweens[i]->_active && !_tweens[i]->_nested) {
            if (kept != i) _tweens[kept] = std::move(_tweens[i]);
            ++kept;
        } else {
            _removed.push_back(std::move(_tweens[i]));
        }
    }
    _tweens.erase(_tweens.begin() + static_cast<std::ptrdiff_t>(kept), _tweens.end());
    // Released only now, outside every callback; releasing may create tweens, which is safe here.
    for (const TweenPtr& tween : _removed) {
        // A nested tween is only dropped from the list; its sequence holds it and still needs its
        // callbacks.
        if (!tween->_active) tween->ReleaseResources();
    }
    _removed.clear();
}

void TweenManager::KillAll(bool complete) {
    // The count is fixed up front, so tweens created by the kill callbacks survive.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = _tweens[i].get();
        if (tween->_active && !tween->_nested) tween->Kill(complete);
    }
    _dirty = true;
    if (_updateDepth == 0) Compact();
}

std::size_t TweenManager::ActiveCount() const {
    // Counts by state, not by list size, because dead and nested tweens linger until the next
    // Compact.
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](const TweenPtr& tween) {
        return tween->_active && !tween->_nested;
    }));
}

}  // namespace engine::tween
