#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"

namespace qf {

// What an effect does once it has stopped.
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };

// Our stand-in for a particle system: a short burst of small primitive meshes that fly out from
// the object, shrink or grow and fade, simulated on scaled time in world space. Cheap by design:
// the particles and their materials are made once at waking, so playing allocates nothing but
// the list of child effects.
//
// An effect has stopped once it emits no more and it and every child effect it was played with
// have no particle left; then its stop action runs (Callback raises OnStopped).
//
// Authored fields: "_mesh" (a built-in shape, "Sphere"), "_shader" ("Lit" or "Unlit"), "_color"
// and "_endColor" (over each particle's life), "_emissionColor", "_count", "_duration" (seconds the
// burst is spread over; 0 at once), "_lifetime", "_lifetimeVariation" (a fraction), "_speed",
// "_spreadAngle" (degrees around the object's forward; 180 all round), "_startSize", "_endSize",
// "_gravity" (times the world's), "_playOnAwake", "_stopAction" (0 none, 1 disable, 2 destroy,
// 3 callback), "_sortingOrder".
class ParticleEffect : public engine::scene::Component {
  public:
    struct Particle {
        glm::vec3 Position{0.0f};
        glm::vec3 Velocity{0.0f};
        float Age = 0;
        float Lifetime = 1;
    };

    static void DescribeFields(engine::scene::FieldList<ParticleEffect>& fields);

    // Starts a new burst, dropping what is left of the last one; with children, also every
    // effect on the active objects below.
    void Play(bool withChildren = true);
    // Ends the emission; the particles live out their lives unless cleared.
    void Stop(bool withChildren = true, bool clear = false);

    // Emitting or with particles left, and with children, any child effect it was played with.
    bool IsAlive(bool withChildren = true) const;
    bool IsEmitting() const noexcept { return _emitting; }

    ParticleStopAction StopAction() const noexcept { return _stopAction; }
    void SetStopAction(ParticleStopAction action) noexcept { _stopAction = action; }
    // Once per stop, with the Callback stop action.
    engine::rx::Observable<engine::rx::Unit> OnStopped() const { return _stopped; }

    std::span<const Particle> Particles() const noexcept { return _particles; }
    float Lifetime() const noexcept { return _lifetime; }

    // The colour and size of a particle at that point of its life.
    glm::vec4 ColorAt(float lifeFraction) const;
    float SizeAt(float lifeFraction) const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Simulate(float deltaTime);
    void EmitDue();
    void Emit();
    void Prepare();
    void Finish();

    std::string _mesh = "Sphere";
    std::string _shader = "Lit";
    glm::vec4 _color{1.0f, 0.85f, 0.4f, 1.0f};
    glm::vec4 _endColor{1.0f, 0.4f, 0.1f, 0.0f};
    glm::vec4 _emissionColor{0.6f, 0.35f, 0.1f, 1.0f};
    int _count = 12;
    float _duration = 0;
    float _lifetime = 0.5f;
    float _lifetimeVariation = 0.25f;
    float _speed = 2;
    float _spreadAngle = 180;
    float _startSize = 0.12f;
    float _endSize = 0.02f;
    float _gravity = 0;
    bool _playOnAwake = false;
    ParticleStopAction _stopAction = ParticleStopAction::None;
    int _sortingOrder = 0;

    std::shared_ptr<const engine::render::Mesh> _meshData;
    std::vector<std::shared_ptr<engine::render::Material>> _materials;
    std::vector<Particle> _particles;
    std::vector<engine::scene::Handle<ParticleEffect>> _children;
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _stopped =
        std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
    engine::rx::DisposablePtr _collector;
    float _elapsed = 0;
    int _emitted = 0;
    bool _emitting = false;
    // Played and not yet stopped.
    bool _running = false;
};

}  // namespace qf
