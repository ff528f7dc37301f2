/*
 * Simulates a burst of particles and hands them to the renderer. Play resets the run and emits
 * what is due at once; Update then ages and moves the particles, emits more as time passes and
 * calls Finish when nothing is left alive. Drawing goes through a collector, registered while the
 * component is enabled, that reads the same particle list. Particle i is drawn with material i, so
 * the list must not outgrow the materials made in Prepare.
 */
#include "game/gameplay/effects/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/loop/FrameLoop.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/Random.h"
#include "game/foundation/logging/Logger.h"

namespace qf {

namespace {

constexpr std::string_view kLogTag = "ParticleEffect";
constexpr float kGravity = -9.81f;
constexpr float kPi = 3.14159265f;
// A particle has to live for some time, or it would never be seen.
constexpr float kShortestLifetime = 0.01f;

}  // namespace

void ParticleEffect::DescribeFields(engine::scene::FieldList<ParticleEffect>& fields) {
    fields.Add("_mesh", &ParticleEffect::_mesh)
        .Add("_shader", &ParticleEffect::_shader)
        .Color("_color", &ParticleEffect::_color)
        .Color("_endColor", &ParticleEffect::_endColor)
        .Color("_emissionColor", &ParticleEffect::_emissionColor)
        .Add("_count", &ParticleEffect::_count)
        .Add("_duration", &ParticleEffect::_duration)
        .Add("_lifetime", &ParticleEffect::_lifetime)
        .Add("_lifetimeVariation", &ParticleEffect::_lifetimeVariation)
        .Add("_speed", &ParticleEffect::_speed)
        .Add("_spreadAngle", &ParticleEffect::_spreadAngle)
        .Add("_startSize", &ParticleEffect::_startSize)
        .Add("_endSize", &ParticleEffect::_endSize)
        .Add("_gravity", &ParticleEffect::_gravity)
        .Add("_playOnAwake", &ParticleEffect::_playOnAwake)
        .Add("_stopAction", &ParticleEffect::_stopAction)
        .Add("_sortingOrder", &ParticleEffect::_sortingOrder);
}

void ParticleEffect::Prepare() {
    // The mesh doubles as the done flag, so Play can call this before Awake has run. Later changes
    // to _count or _shader do not reach the materials.
    if (_meshData) return;
    auto kind = engine::render::ParsePrimitiveKind(_mesh);
    if (!kind)
        Logger::Error("Unknown particle mesh \"" + _mesh + "\" on \"" + Name() + "\"; using a sphere", {},
                      kLogTag);
    _meshData = engine::render::Primitives::Shared(kind.value_or(engine::render::PrimitiveKind::Sphere));

    const auto shader =
        _shader == "Unlit" ? engine::render::ShaderKind::Unlit : engine::render::ShaderKind::Lit;
    if (_shader != "Unlit" && _shader != "Lit")
        Logger::Error("Unknown particle shader \"" + _shader + "\" on \"" + Name() + "\"; using lit", {},
                      kLogTag);
    const auto count = static_cast<std::size_t>(std::max(0, _count));
    _materials.clear();
    _materials.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Each particle needs its own material because its colour depends on its own age.
        auto material = std::make_shared<engine::render::Material>(shader, _color);
        material->SetEmissionColor(_emissionColor);
        material->SetTransparent(true);
        _materials.push_back(std::move(material));
    }
    _particles.reserve(count);
}

void ParticleEffect::Awake() { Prepare(); }

void ParticleEffect::OnEnable() {
    // Without a render world the effect still simulates and stops as usual, but draws nothing.
    if (engine::render::RenderWorld::HasCurrent()) {
        // The callback captures `this`, so it must not outlive the component; OnDisable disposes
        // it.
        _collector =
            engine::render::RenderWorld::Current().AddCollector([this](engine::render::RenderList& list) {
                for (std::size_t i = 0; i < _particles.size(); ++i) {
                    const Particle& particle = _particles[i];
                    const float life = particle.Age / particle.Lifetime;
                    engine::render::Material& material = *_materials[i];
                    const glm::vec4 color = ColorAt(life);
                    material.SetColor(color);
                    // Emission is scaled by the current alpha so the glow fades with the particle:
                    // at alpha 0.25 a red of 0.6 becomes 0.15.
                    material.SetEmissionColor(
                        glm::vec4(glm::vec3(_emissionColor) * color.a, _emissionColor.a));
                    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), particle.Position),
                                                       glm::vec3(SizeAt(life)));
                    list.Add(*_meshData, material, model, _sortingOrder);
                }
            });
    }
    // Despite the field's name this happens on every enable, not just the first.
    if (_playOnAwake) Play(true);
}

void ParticleEffect::OnDisable() {
    if (auto collector = std::exchange(_collector, nullptr)) collector->Dispose();
    // A switched-off effect is simply gone, as with any particle system; no stop action runs.
    _particles.clear();
    _children.clear();
    _emitting = false;
    _running = false;
}

void ParticleEffect::Play(bool withChildren) {
    Prepare();
    _particles.clear();
    _children.clear();
    _elapsed = 0;
    _emitted = 0;
    _emitting = _count > 0;
    // Set even when _count is 0, so that a later Update still reaches Finish and the stop action
    // runs.
    _running = true;
    EmitDue();
    if (!withChildren) return;
    for (ParticleEffect* child : GetGameObject().GetComponentsInChildren<ParticleEffect>()) {
        if (child == this) continue;
        // The search already covers the levels below, so passing true would restart deeper effects
        // repeatedly.
        child->Play(false);
        _children.emplace_back(child);
    }
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
    // _running stays set, so the stop action still runs from Update once the last particle is
    // gone.
    _emitting = false;
    if (clear) _particles.clear();
    if (!withChildren) return;
    for (ParticleEffect* child : GetGameObject().GetComponentsInChildren<ParticleEffect>()) {
        if (child != this) child->Stop(false, clear);
    }
}

bool ParticleEffect::IsAlive(bool withChildren) const {
    if (_emitting || !_particles.empty()) return true;
    if (!withChildren) return false;
    return std::any_of(_children.begin(), _children.end(),
                       [](const engine::scene::Handle<ParticleEffect>& child) {
                           // A child can be destroyed by its own stop action while this effect
                           // still runs; an empty handle counts as not alive.
                           const ParticleEffect* effect = child.Get();
                           return effect && effect->IsAlive(false);
                       });
}

glm::vec4 ParticleEffect::ColorAt(float lifeFraction) const {
    return glm::mix(_color, _endColor, std::clamp(lifeFraction, 0.0f, 1.0f));
}

float ParticleEffect::SizeAt(float lifeFraction) const {
    return glm::mix(_startSize, _endSize, std::clamp(lifeFraction, 0.0f, 1.0f));
}

void ParticleEffect::Update() {
    if (!_running) return;
    Simulate(Manager().Loop().DeltaTime());
    if (!IsAlive(true)) Finish();
}

void ParticleEffect::Simulate(float deltaTime) {
    const glm::vec3 gravity(0.0f, kGravity * _gravity * deltaTime, 0.0f);
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& particle = _particles[i];
        particle.Age += deltaTime;
        if (particle.Age >= particle.Lifetime) {
            // The last particle fills the gap, and i stays put because that one has not been aged
            // yet this frame. Particles may thus change material, which works because the
            // collector sets the colours anew for each draw.
            particle = _particles.back();
            _particles.pop_back();
            continue;
        }
        particle.Velocity += gravity;
        particle.Position += particle.Velocity * deltaTime;
        ++i;
    }
    _elapsed += deltaTime;
    // Emission follows the ageing loop, so particles born in this step start at age 0 and first
    // move in the next.
    if (_emitting) EmitDue();
}

void ParticleEffect::EmitDue() {
    // Particle n is due at n * _duration / _count: 4 particles over 2 seconds leave at 0, 0.5, 1
    // and 1.5. A long frame emits all that have fallen due.
    while (_emitted < _count &&
           (_duration <= 0 ||
            static_cast<float>(_emitted) * _duration / static_cast<float>(_count) <= _elapsed)) {
        Emit();
        ++_emitted;
    }
    if (_emitted >= _count) _emitting = false;
}

void ParticleEffect::Emit() {
    // With no material left for its index the particle is dropped, though EmitDue still counts it.
    if (_particles.size() >= _materials.size()) return;
    Random& random = Random::Shared();
    // Uniform over the spherical cap around forward.
    const float spread = std::clamp(_spreadAngle, 0.0f, 180.0f) * kPi / 180.0f;
    // Equal steps of the cosine cover equal areas of a sphere, so picking the angle itself evenly
    // would crowd particles around forward. At a spread of 180 degrees a draw of 0.5 gives 0, at
    // right angles to forward.
    const float cosTheta = 1.0f - random.Value() * (1.0f - std::cos(spread));
    // Rounding could take the difference just below 0, where the square root is not a number.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.Value() * 2.0f * kPi;
    const glm::vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);

    const engine::scene::Transform& transform = GetTransform();
    Particle particle;
    particle.Position = transform.Position();
    particle.Velocity = transform.Rotation() * local * _speed;
    // Maps a draw of 0 to 1 onto -1 to 1: a lifetime of 0.5 with variation 0.25 ranges from 0.375
    // to 0.625. The lower bound below also keeps the collector from dividing by zero.
    const float variation = _lifetimeVariation * (2.0f * random.Value() - 1.0f);
    particle.Lifetime = std::max(kShortestLifetime, _lifetime * (1.0f + variation));
    _particles.push_back(particle);
}

void ParticleEffect::Finish() {
    // The run is closed before the action, so a listener that calls Play from OnStopped starts a
    // new run that nothing here resets afterwards.
    _running = false;
    _children.clear();
    switch (_stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            GetGameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            Manager().Destroy(GetGameObject());
            break;
        case ParticleStopAction::Callback:
            _stopped->OnNext(engine::rx::Unit{});
            break;
    }
}

}  // namespace qf
