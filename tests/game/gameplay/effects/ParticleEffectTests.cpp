/*
 * Exercises the particle effect on its own, without a view: emission, movement, the stop
 * notification, the stop actions and drawing. Burst and SpawnEffect build a JSON template from
 * text and return the live component, and CountStops records each stop notification in a counter.
 * The tests then call Play or Stop and run frames, comparing the particles with values worked out
 * from lifetime, speed and duration. Lifetimes have no variation, so the number of frames alone
 * decides which particles are still alive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"
#include "engine/rx/Disposable.h"
#include "game/gameplay/effects/ParticleEffect.h"
#include "tests/game/gameplay/effects/EffectsWorld.h"

namespace qf::effecttesting {
namespace {

using engine::scene::GameObject;

class ParticleEffectTest : public EffectsWorld {
  protected:
    // A burst of `count` particles that all live exactly `lifetime` seconds.
    static std::string Burst(int count, float lifetime, const std::string& extra = "") {
        // The extra text is pasted straight after the last field, so it must begin with a comma
        // and hold whole fields. For a lifetime of 0.09 the text written is 0.090000.
        return R"({"type": "ParticleEffect", "fields": {"_count": )" + std::to_string(count) +
               R"(, "_lifetime": )" + std::to_string(lifetime) +
               R"(, "_lifetimeVariation": 0, "_speed": 2, "_color": [1, 1, 1, 1], "_endColor": [1, 1, 1, 0])" +
               extra + "}}";
    }

    // The components text comes without brackets, since they are added here, whereas the children
    // text must be a complete JSON array. The position (1, 2, 3) is off the origin so that a
    // particle starting at zero would be noticed.
    ParticleEffect& SpawnEffect(const std::string& components, const std::string& children = "[]") {
        Write(
            "templates/Effect.json", R"({"objects": [{"name": "Effect", "transform": {"position": [1, 2, 3]},
            "components": [)" + components +
                                         R"(], "children": )" + children + "}]}");
        return *Spawn("templates/Effect.json").GetComponent<ParticleEffect>();
    }

    // Subscriptions from one test all add to the same counter, so a test that follows several
    // effects in turn must reset it between them.
    void CountStops(ParticleEffect& effect) {
        subscriptions.push_back(effect.OnStopped()->Subscribe([this](const engine::rx::Unit&) { ++stops; }));
    }

    int stops = 0;
    std::vector<engine::rx::DisposablePtr> subscriptions;
};

TEST_F(ParticleEffectTest, ABurstFliesOutAndStopsOnceItsLastParticleHasDied) {
    ParticleEffect& effect = SpawnEffect(Burst(5, 0.09f, R"(, "_stopAction": 3)"));
    CountStops(effect);

    effect.Play();
    ASSERT_EQ(effect.Particles().size(), 5u);
    for (const auto& particle : effect.Particles()) EXPECT_EQ(particle.Position, glm::vec3(1, 2, 3));

    // Two frames stay below the 0.09 s lifetime, so the five particles are still there to be
    // measured.
    loop.RunFrame();
    loop.RunFrame();
    ASSERT_EQ(effect.Particles().size(), 5u);
    for (const auto& particle : effect.Particles()) {
        EXPECT_GT(particle.Age, 0.0f);
        // With a speed of 2 and a straight path the distance is twice the age: at age 0.04 a
        // particle is 0.08 from the start.
        EXPECT_NEAR(glm::length(particle.Position - glm::vec3(1, 2, 3)), 2 * particle.Age, 1e-4f);
    }
    EXPECT_TRUE(effect.IsAlive());
    EXPECT_EQ(stops, 0);

    RunUntil([&] { return !effect.IsAlive(); });
    EXPECT_TRUE(effect.Particles().empty());
    EXPECT_EQ(stops, 1);
    // Further frames with no live particles must not report the same stop again.
    RunFrames(5);
    EXPECT_EQ(stops, 1);
}

TEST_F(ParticleEffectTest, WithChildrenItStopsOnlyOnceTheLongestLivedChildHasDied) {
    ParticleEffect& parent = SpawnEffect(Burst(2, 0.05f, R"(, "_stopAction": 3)"),
                                         R"([{"name": "Smoke", "components": [)" + Burst(3, 0.3f) + "]}]");
    ParticleEffect& child = *parent.GetTransform().GetChild(0).GetGameObject().GetComponent<ParticleEffect>();
    CountStops(parent);

    parent.Play(true);
    EXPECT_EQ(child.Particles().size(), 3u);
    RunUntil([&] { return !parent.IsAlive(false); });
    // The parent's own particles are dead while the child's live on to 0.3 s. The extra frame
    // gives a premature stop the chance to show itself.
    RunFrames(1);
    EXPECT_TRUE(child.IsAlive(false));
    EXPECT_TRUE(parent.IsAlive(true));
    EXPECT_EQ(stops, 0);

    RunUntil([&] { return stops > 0; });
    EXPECT_FALSE(child.IsAlive());
    EXPECT_EQ(stops, 1);

    // Without its children the parent is alone: the child stays empty and the second stop depends
    // on the parent's particles only.
    parent.Play(false);
    EXPECT_TRUE(child.Particles().empty());
    RunUntil([&] { return stops > 1; });
    EXPECT_EQ(stops, 2);
}

TEST_F(ParticleEffectTest, TheStopActionRunsOnceTheEffectHasStopped) {
    // The active column is compared only while the object exists, so its value in the Destroy row
    // has no effect.
    struct Case {
        ParticleStopAction action;
        bool raised;
        bool active;
        bool destroyed;
    };
    const Case cases[] = {
        {ParticleStopAction::None, false, true, false},
        {ParticleStopAction::Disable, false, false, false},
        {ParticleStopAction::Destroy, false, true, true},
        {ParticleStopAction::Callback, true, true, false},
    };
    for (const Case& c : cases) {
        ParticleEffect& effect = SpawnEffect(Burst(1, 0.03f));
        effect.SetStopAction(c.action);
        stops = 0;
        CountStops(effect);
        // The Destroy case leaves the effect reference dangling, so after the frames have run only
        // this handle may be used.
        engine::scene::Handle<GameObject> object(effect.GetGameObject());

        effect.Play();
        RunFrames(10);

        const auto action = static_cast<int>(c.action);
        EXPECT_EQ(stops > 0, c.raised) << action;
        EXPECT_EQ(object.IsDestroyed(), c.destroyed) << action;
        if (GameObject* alive = object.Get()) {
            EXPECT_EQ(alive->ActiveSelf(), c.active) << action;
        }
    }
}

TEST_F(ParticleEffectTest, ABurstSpreadOverItsDurationEmitsUntilStopped) {
    ParticleEffect& effect = SpawnEffect(Burst(10, 1.0f, R"(, "_duration": 0.2, "_stopAction": 3)"));
    CountStops(effect);

    effect.Play();
    // The first particle leaves within Play itself. Spreading 10 over 0.2 s means one about every
    // 0.02 s, so a few frames later the count lies between 1 and 10.
    EXPECT_EQ(effect.Particles().size(), 1u);
    RunFrames(4);
    const std::size_t midway = effect.Particles().size();
    EXPECT_GT(midway, 1u);
    EXPECT_LT(midway, 10u);

    effect.Stop();
    EXPECT_FALSE(effect.IsEmitting());
    RunFrames(3);
    // The particles live a full second, so none has died yet and an unchanged count proves that
    // emission has ended. While they fly, the effect does not count as stopped.
    EXPECT_EQ(effect.Particles().size(), midway);
    EXPECT_EQ(stops, 0);

    // With both flags set the particles in flight are removed as well, which lets the stop be
    // reported by the next frame.
    effect.Stop(true, true);
    EXPECT_FALSE(effect.IsAlive());
    loop.RunFrame();
    EXPECT_EQ(stops, 1);
}

TEST_F(ParticleEffectTest, EachLiveParticleIsDrawnFadingTowardsItsEndColour) {
    engine::render::RenderWorld world;
    // The guard makes this world the current one before the effect is spawned, and is released
    // before the world is destroyed.
    engine::render::RenderWorld::CurrentGuard current(world);
    ParticleEffect& effect = SpawnEffect(Burst(4, 0.5f, R"(, "_startSize": 0.2, "_endSize": 0.1)"));

    EXPECT_TRUE(world.Collect().Items().empty());
    effect.Play();
    loop.RunFrame();
    const auto first = world.Collect().Items();
    ASSERT_EQ(first.size(), 4u);
    // The alpha is kept as a plain number, so it cannot change with the material when later frames
    // are run.
    const float earlyAlpha = first[0].MaterialData->GetColor().a;
    EXPECT_LT(earlyAlpha, 1.0f);
    // The first matrix element is the scale along x. SizeAt takes the used part of the lifetime,
    // so an age of 0.02 out of 0.5 asks for the size at 0.04.
    EXPECT_NEAR(first[0].Model[0][0], effect.SizeAt(effect.Particles()[0].Age / 0.5f), 1e-5f);

    RunFrames(10);
    const auto later = world.Collect().Items();
    ASSERT_EQ(later.size(), 4u);
    EXPECT_LT(later[0].MaterialData->GetColor().a, earlyAlpha);
    EXPECT_TRUE(later[0].MaterialData->IsTransparent());

    RunUntil([&] { return !effect.IsAlive(); });
    EXPECT_TRUE(world.Collect().Items().empty());
}

}  // namespace
}  // namespace qf::effecttesting
