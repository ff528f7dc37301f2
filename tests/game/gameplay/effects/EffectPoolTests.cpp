/*
 * Checks that effect pools bound into a dependency injection container lend, take back and destroy
 * copies of an effect template. The fixture writes two templates and gives the container a parent
 * object under which the pool's copies appear. Each test binds a pool, runs the context, resolves
 * the pool through an interface, and then runs frames until a task or handle reaches the expected
 * state. The order matters: the pool is resolved only after the context has run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/di/Context.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "game/foundation/logging/ILogger.h"
#include "game/gameplay/effects/EffectPoolBindingExtensions.h"
#include "tests/game/gameplay/effects/EffectsWorld.h"
#include "tests/support/RecordingLogger.h"

namespace qf::effecttesting {
namespace {

using engine::scene::GameObject;
using engine::scene::Handle;
using engine::task::Task;

// Measures the length of the difference, so the error of the three axes together must stay under
// 1e-4.
MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-4f; }

class EffectPoolTest : public EffectsWorld {
  protected:
    // The default parent is set before a test binds its pool, because Holder() looks for the
    // pool's holder under that object. Zero lifetime variation makes the particles live exactly
    // 0.1 s.
    EffectPoolTest() : context(std::make_unique<engine::di::Context>()), container(context->GetContainer()) {
        container->Bind<ILogger>().FromInstance(std::make_shared<qf::testing::RecordingLogger>());
        contextObject = &manager.CreateGameObject("Context");
        manager.SetDefaultParent(container, &contextObject->GetTransform());
        Write("templates/Spark.json", R"({"objects": [{"name": "Spark", "components": [
            {"type": "ParticleEffect", "fields": {"_count": 2, "_lifetime": 0.1, "_lifetimeVariation": 0}},
            {"type": "ParticleEffectView"}]}]})");
        Write("templates/Pop.json", R"({"objects": [{"name": "Pop", "components": [
            {"type": "AnimationEffectView"}, {"type": "Animator"},
            {"type": "EffectAnimation", "fields": {"_length": 0.1}}]}]})");
    }

    // One test disposes the context itself, so a second Dispose is avoided here. This body runs
    // before the base class is torn down, while the scene manager still exists.
    ~EffectPoolTest() override {
        if (!context->IsDisposed()) context->Dispose();
    }

    template <class T>
    Handle<T> Template(const std::string& file) {
        // The handle refers to the loaded template itself, not to a live copy as Spawn would
        // return.
        return Handle<T>(manager.LoadTemplate(file).GetComponent<T>());
    }

    // The pool's holder sits under the context's object.
    engine::scene::Transform& Holder() { return contextObject->GetTransform().GetChild(0); }

    // Declared before the container because the constructor reads the container out of the
    // context, and members are initialised in declaration order.
    std::unique_ptr<engine::di::Context> context;
    std::shared_ptr<engine::di::Container> container;
    GameObject* contextObject = nullptr;
};

TEST_F(EffectPoolTest, APlayedParticleEffectStaysOutOfThePoolOnceItHasFinished) {
    BindParticleEffectPool(*container, Template<ParticleEffectView>("templates/Spark.json"), 0);
    context->Run();
    auto pool = container->Resolve<IParticleEffectPool<ParticleEffectView>>();
    // The casts bring both pointers to one type, so equality means that a single pool instance
    // answers to the different interfaces.
    EXPECT_EQ(std::static_pointer_cast<IEffectPool<>>(pool), container->Resolve<IEffectPool<>>());
    EXPECT_EQ(std::static_pointer_cast<IEffectPool<ParticleEffectView>>(pool),
              container->Resolve<IEffectPool<ParticleEffectView>>());

    Task<> played = container->Resolve<IEffectPool<>>()->Play(glm::vec3(3, 0, 4));
    ASSERT_EQ(Holder().ChildCount(), 1u);
    GameObject* copy = &Holder().GetChild(0).GetGameObject();
    EXPECT_EQ(copy->Name(), "Spark 1");
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_THAT(copy->GetTransform().Position(), Near(glm::vec3(3, 0, 4)));
    EXPECT_FALSE(played.IsCompleted());

    RunUntil([&] { return played.IsCompleted(); });
    EXPECT_TRUE(played.IsCompletedSuccessfully());
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // A finished copy that had gone back to the pool could be handed out again as Spark 1; a new
    // Spark 2 shows that Play did not return it.
    EXPECT_EQ(pool->Spawn(glm::vec3(0))->GetGameObject().Name(), "Spark 2");
}

TEST_F(EffectPoolTest, SpawnedCopiesComeBackThroughDespawnAndGoWithThePool) {
    BindParticleEffectPool(*container, Template<ParticleEffectView>("templates/Spark.json"), 0);
    context->Run();
    auto pool = container->Resolve<IEffectPool<ParticleEffectView>>();

    Handle<ParticleEffectView> first = pool->Spawn(glm::vec3(1, 0, 0));
    pool->Despawn(first);
    // Despawn switches the copy off without destroying it, so the old handle can still be read and
    // the next Spawn can reuse the object.
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    Handle<ParticleEffectView> again = pool->Spawn(glm::vec3(2, 0, 0));
    EXPECT_TRUE(again == first);
    EXPECT_THAT(again->GetTransform().Position(), Near(glm::vec3(2, 0, 0)));

    // The copy is idle in the pool when the context goes, so its destruction must come from
    // disposing the pool. The frame run afterwards leaves time for deferred destruction.
    pool->Despawn(again);
    context->Dispose();
    RunFrames(1);
    EXPECT_TRUE(again.IsDestroyed());
}

TEST_F(EffectPoolTest, APlayedAnimationCompletesOnceItHasPlayedThrough) {
    BindAnimationEffectPool(*container, Template<AnimationEffectView>("templates/Pop.json"), 1);
    context->Run();
    auto pool = container->Resolve<IAnimationEffectPool<AnimationEffectView>>();
    EXPECT_EQ(std::static_pointer_cast<IEffectPool<>>(pool), container->Resolve<IEffectPool<>>());

    engine::task::CancellationTokenSource source;
    Task<> canceled = pool->Play(glm::vec3(0, 0, 1), source.Token());
    source.Cancel();
    loop.RunFrame();
    EXPECT_TRUE(canceled.IsCanceled());

    Task<> played = pool->Play(glm::vec3(5, 0, 5));
    EXPECT_FALSE(played.IsCompleted());
    const float waited = RunUntil([&] { return played.IsCompleted(); });
    EXPECT_TRUE(played.IsCompletedSuccessfully());
    // The animation is 0.1 s long; the lower bound leaves slack for frame steps but still catches
    // a task that completes almost at once.
    EXPECT_GE(waited, 0.06f);
}

}  // namespace
}  // namespace qf::effecttesting
