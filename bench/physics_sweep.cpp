// Physics costs in a firefight: 100 live bullets, each sweeping a sphere over the distance it flies
// in the coming fixed step, in a room of 40 boxes and 10 characters (capsule controllers with a
// trigger hit volume each). A fixed step (target under 100 µs, no allocation) is timed whole and in
// its two parts, the sweeps and the world's step; ten characters walking is timed beside it.
// Bullets that hit something or leave the room are fired again from the middle.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/support/AllocationCounting.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"

namespace {

using bench::AllocationCounter;
using namespace engine::physics;
using engine::scene::GameObject;

constexpr float kStep = 1.0f / 50;
constexpr float kBulletSpeed = 40;
constexpr float kBulletRadius = 0.05f;
constexpr float kRoomHalf = 15;

// A small deterministic generator, so every run fires the same bullets.
class Random {
  public:
    float Next() {
        _state = _state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(_state >> 40) / static_cast<float>(1ull << 24);
    }
    float Range(float min, float max) { return min + (max - min) * Next(); }

  private:
    std::uint64_t _state = 0x2545F4914F6CDD1Dull;
};

class Bullet : public engine::scene::Component {
  public:
    void Fire(Random& random) {
        const float angle = random.Range(0, 6.2831853f);
        GetTransform().SetPosition({random.Range(-2, 2), random.Range(0.5f, 1.8f), random.Range(-2, 2)});
        _body->SetVelocity(glm::vec3(std::cos(angle), random.Range(-0.05f, 0.05f), std::sin(angle)) *
                           kBulletSpeed);
    }

    // One sweep; true when the bullet has to be fired again.
    bool Sweep(const PhysicsWorld& world) {
        const glm::vec3 velocity = _body->Velocity();
        const glm::vec3 position = GetTransform().Position();
        if (std::abs(position.x) > kRoomHalf + 1 || std::abs(position.z) > kRoomHalf + 1 || position.y < -1)
            return true;
        ++sweeps;
        if (!world.SphereCast(position, kBulletRadius, velocity, glm::length(velocity) * kStep, &_hit,
                              kDefaultRaycastLayers, QueryTriggers::Collide, &GetGameObject()))
            return false;
        ++hits;
        return true;
    }

    static inline Random* random = nullptr;
    static inline long long sweeps = 0;
    static inline long long hits = 0;
    static inline bool sweepInFixedUpdate = true;

  protected:
    void Awake() override { _body = GetComponent<Rigidbody>(); }
    void FixedUpdate() override {
        if (sweepInFixedUpdate && Sweep(PhysicsWorld::Current())) Fire(*random);
    }

  private:
    Rigidbody* _body = nullptr;
    RaycastHit _hit;
};

engine::scene::ComponentRegistry& Registry() {
    static engine::scene::ComponentRegistry registry;
    static const bool registered = [] {
        RegisterPhysicsComponents(registry);
        registry.Register<Bullet>("Bullet");
        return true;
    }();
    (void)registered;
    return registry;
}

struct Firefight {
    Firefight()
        : loop(engine::loop::FrameLoopOptions{std::make_shared<engine::loop::VirtualClock>(kStep), kStep, 8}),
          guard(loop),
          scenes(loop, engine::scene::SceneManagerOptions{"content", &Registry()}),
          world(loop, scenes) {
        Bullet::random = &random;
        Box("Floor", {0, -0.5f, 0}, {2 * kRoomHalf, 1, 2 * kRoomHalf});
        for (int side = -1; side <= 1; side += 2) {
            Box("Wall", {side * kRoomHalf, 1.5f, 0}, {0.5f, 3, 2 * kRoomHalf});
            Box("Wall", {0, 1.5f, side * kRoomHalf}, {2 * kRoomHalf, 3, 0.5f});
        }
        // Cover in a ring around the middle, where the bullets start.
        while (boxes < 40) {
            const float angle = random.Range(0, 6.2831853f);
            const float distance = random.Range(4, kRoomHalf - 2);
            Box("Cover", {std::cos(angle) * distance, 0.6f, std::sin(angle) * distance},
                {random.Range(0.5f, 2), 1.2f, random.Range(0.5f, 2)});
        }
        for (int i = 0; i < 10; ++i) {
            const float angle = 0.628f * static_cast<float>(i);
            GameObject& character = scenes.CreateGameObject("Enemy");
            character.GetTransform().SetPosition({std::cos(angle) * 9, 0.02f, std::sin(angle) * 9});
            characters.push_back(&character.AddComponent<CharacterController>());
            GameObject& hitVolume = scenes.CreateGameObject("HitVolume", &character.GetTransform());
            hitVolume.GetTransform().SetLocalPosition({0, 1, 0});
            auto& volume = hitVolume.AddComponent<CapsuleCollider>();
            volume.SetIsTrigger(true);
            volume.SetRadius(0.45f);
            volume.SetHeight(1.9f);
        }
        for (int i = 0; i < 100; ++i) {
            GameObject& object = scenes.CreateGameObject("Bullet");
            auto& body = object.AddComponent<Rigidbody>();
            body.SetUseGravity(false);
            body.SetMass(0.01f);
            bullets.push_back(&object.AddComponent<Bullet>());
            bullets.back()->Fire(random);
        }
        // Past the first frames: everything has started and the lists have settled.
        loop.Run(60);
    }

    void Box(const char* name, const glm::vec3& position, const glm::vec3& size) {
        GameObject& object = scenes.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        if (std::string_view(name) == "Cover") ++boxes;
    }

    Random random;
    engine::loop::FrameLoop loop;
    engine::loop::FrameLoop::CurrentGuard guard;
    engine::scene::SceneManager scenes;
    PhysicsWorld world;
    std::vector<CharacterController*> characters;
    std::vector<Bullet*> bullets;
    int boxes = 0;
};

void Report(benchmark::State& state, long long sweeps, long long hits) {
    state.counters["sweeps/step"] =
        benchmark::Counter(static_cast<double>(sweeps) / static_cast<double>(state.iterations()));
    state.counters["hits/step"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}

// A whole frame with one fixed step: the bullets' sweeps in FixedUpdate, then the world's step.
void FixedStepWithBullets(benchmark::State& state) {
    Firefight fight;
    Bullet::sweepInFixedUpdate = true;
    Bullet::sweeps = Bullet::hits = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) fight.loop.RunFrame();
    }
    Report(state, Bullet::sweeps, Bullet::hits);
}
BENCHMARK(FixedStepWithBullets)->Unit(benchmark::kMicrosecond);

void HundredSweeps(benchmark::State& state) {
    Firefight fight;
    Bullet::sweepInFixedUpdate = false;
    Bullet::sweeps = Bullet::hits = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            for (Bullet* bullet : fight.bullets) {
                if (bullet->Sweep(fight.world)) bullet->Fire(fight.random);
            }
        }
    }
    Report(state, Bullet::sweeps, Bullet::hits);
}
BENCHMARK(HundredSweeps)->Unit(benchmark::kMicrosecond);

// The world's step alone: sync, 100 bullets integrated, poses written back, contacts.
void WorldStep(benchmark::State& state) {
    Firefight fight;
    Bullet::sweepInFixedUpdate = false;
    long long steps = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            fight.world.Step(kStep);
            // Bullets only leave the room here; bring them back now and then, off the clock.
            if (++steps % 25 == 0) {
                state.PauseTiming();
                for (Bullet* bullet : fight.bullets) bullet->Fire(fight.random);
                state.ResumeTiming();
            }
        }
    }
}
BENCHMARK(WorldStep)->Unit(benchmark::kMicrosecond);

void TenCharactersWalking(benchmark::State& state) {
    Firefight fight;
    Bullet::sweepInFixedUpdate = false;
    float phase = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            phase += 0.05f;
            for (CharacterController* character : fight.characters)
                character->SimpleMove({std::cos(phase) * 2, 0, std::sin(phase) * 2});
        }
    }
}
BENCHMARK(TenCharactersWalking)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
