/*
 * Keeps the ids of running animations in a list and turns that list into a flag on each tick,
 * while the two publish calls pass their events on at once.
 */
#include "game/ui/floatingtext/AnimationProgressModel.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace qf {

AnimationProgressModel::AnimationProgressModel(std::shared_ptr<ILogger> logger) {
    if (!logger) throw std::invalid_argument("logger");
    _logger = logger->SetTag("AnimationProgress");
    _logger->SetIsEnabled(false);
}

int AnimationProgressModel::Start() {
    const int id = _nextProgressId++;
    _animationsInProgress.push_back(id);
    return id;
}

// With ids 0 and 1 running, Remove(0) leaves 1 in the list, so the next Tick still sets the flag
// to true.
void AnimationProgressModel::Remove(int progressId) {
    const auto found = std::find(_animationsInProgress.begin(), _animationsInProgress.end(), progressId);
    if (found != _animationsInProgress.end()) _animationsInProgress.erase(found);
}

void AnimationProgressModel::PublishBoardMounted() { _boardLoadedSubject->OnNext({}); }

void AnimationProgressModel::PublishTileAnimationStarted() { _tileAnimationStarted->OnNext({}); }

void AnimationProgressModel::Tick() { _anyAnimationInProgress->Set(!_animationsInProgress.empty()); }

void AnimationProgressModel::Dispose() {
    _anyAnimationInProgress->Dispose();
    _boardLoadedSubject->Dispose();
    _tileAnimationStarted->Dispose();
}

}  // namespace qf
