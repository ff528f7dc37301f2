/*
 * Plays a particle system as an awaitable task. Awake fills empty handles from the object itself
 * and takes the system's stopped stream; Play takes it late if that has not happened, then starts
 * the system and waits for the stream's first value. Both go through TakeStoppedTrigger, which
 * leaves the stream unset when no system is found.
 */
#include "game/gameplay/effects/ParticleEffectView.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/task/FirstValue.h"
#include "game/foundation/logging/Logger.h"

namespace qf {

void ParticleEffectView::DescribeFields(engine::scene::FieldList<ParticleEffectView>& fields) {
    fields.Add("_transform", &ParticleEffectView::_transform)
        .Add("_particleSystem", &ParticleEffectView::_particleSystem);
}

engine::scene::Transform& ParticleEffectView::Transform() const {
    engine::scene::Transform* transform = _transform.Get();
    return transform ? *transform : GetTransform();
}

void ParticleEffectView::Awake() {
    if (!_transform) _transform = engine::scene::Handle<engine::scene::Transform>(GetTransform());
    TakeStoppedTrigger();
}

void ParticleEffectView::TakeStoppedTrigger() {
    if (!_particleSystem)
        _particleSystem =
            engine::scene::Handle<ParticleEffect>(GetGameObject().GetComponent<ParticleEffect>());
    ParticleEffect* system = _particleSystem.Get();
    if (!system) return;
    // Set before the stream is taken, so the system is already told to report its end by the time
    // Play listens.
    system->SetStopAction(ParticleStopAction::Callback);
    _asyncStoppedTrigger = system->OnStopped();
}

engine::task::Task<> ParticleEffectView::Play() { return Play(engine::task::CancellationToken::None()); }

engine::task::Task<> ParticleEffectView::Play(engine::task::CancellationToken cancellationToken) {
    if (!_asyncStoppedTrigger) TakeStoppedTrigger();
    ParticleEffect* system = _particleSystem.Get();
    // With nothing to play the task logs and completes at once, so an awaiting caller goes on
    // instead of waiting for a stop that cannot come.
    if (!system || !_asyncStoppedTrigger) {
        Logger::Error("ParticleEffectView on \"" + Name() + "\" has no particle system to play", {},
                      "ParticleEffectView");
        co_return;
    }
    // Listening before the start, so a stop in the same frame is not missed.
    engine::task::Task<engine::rx::Unit> stopped =
        engine::task::FirstValue(_asyncStoppedTrigger, std::move(cancellationToken));
    system->Play(true);
    co_await std::move(stopped);
}

}  // namespace qf
