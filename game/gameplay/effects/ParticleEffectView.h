#pragma once

#include <tuple>

#include "engine/rx/Observable.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/effects/IEffectView.h"
#include "game/gameplay/effects/ParticleEffect.h"

namespace qf {

// A one-shot particle effect: Play starts its particle system with the children and completes
// when the system reports that it has stopped.
//
// Authored fields: "_transform" and "_particleSystem", each its own object's when empty.
class ParticleEffectView : public engine::scene::Component, public IEffectView {
  public:
    using Interfaces = std::tuple<IEffectView>;

    static void DescribeFields(engine::scene::FieldList<ParticleEffectView>& fields);

    engine::scene::Transform& Transform() const;
    ParticleEffect* ParticleSystem() const noexcept { return _particleSystem.Get(); }

    engine::task::Task<> Play() override;
    engine::task::Task<> Play(engine::task::CancellationToken cancellationToken) override;

  protected:
    void Awake() override;

  private:
    void TakeStoppedTrigger();

    engine::scene::Handle<engine::scene::Transform> _transform;
    engine::scene::Handle<ParticleEffect> _particleSystem;
    engine::rx::Observable<engine::rx::Unit> _asyncStoppedTrigger;
};

}  // namespace qf
