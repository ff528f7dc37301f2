/*
 * Checks that the task returned by an effect view's Play ends at the right moment: when the
 * particle system has stopped, or when the animation has played through. Both fixtures write a
 * small template, spawn a live copy and keep a raw pointer to its view. The tests call Play,
 * advance the loop by hand and look at the task's state, including after cancellation, after
 * destruction and on a repeated play. RunUntil gives up after a limited number of frames, so a
 * task that hangs shows up as a failed expectation instead of a stuck test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "game/gameplay/effects/AnimationEffectView.h"
#include "game/gameplay/effects/EffectAnimation.h"
#include "game/gameplay/effects/ParticleEffect.h"
#include "game/gameplay/effects/ParticleEffectView.h"
#include "tests/game/gameplay/effects/EffectsWorld.h"

namespace qf::effecttesting {
namespace {

using engine::scene::GameObject;
using engine::task::CancellationTokenSource;
using engine::task::Task;

// The scene owns the view, so the pointer must not be used once its object has been destroyed.
class ParticleEffectViewTest : public EffectsWorld {
  protected:
    ParticleEffectViewTest() {
        // The authored stop action is none: the view must ask for the callback itself.
        Write("templates/Spark.json", R"({"objects": [{"name": "Spark", "components": [
            {"type": "ParticleEffect", "fields": {"_count": 3, "_lifetime": 0.1, "_lifetimeVariation": 0}},
            {"type": "ParticleEffectView"}]}]})");
        view = Spawn("templates/Spark.json").GetComponent<ParticleEffectView>();
    }

    ParticleEffect& System() { return *view->ParticleSystem(); }

    ParticleEffectView* view = nullptr;
};

TEST_F(ParticleEffectViewTest, PlayCompletesWhenItsParticleSystemHasStopped) {
    ASSERT_NE(view->ParticleSystem(), nullptr);
    EXPECT_EQ(System().StopAction(), ParticleStopAction::Callback);

    Task<> played = view->Play();
    // Play starts the particles at once, before a frame has run; otherwise a wait that looks for a
    // dead system could end too early.
    EXPECT_TRUE(System().IsAlive());
    loop.RunFrame();
    EXPECT_FALSE(played.IsCompleted());

    RunUntil([&] { return played.IsCompleted(); });
    EXPECT_TRUE(played.IsCompletedSuccessfully());
    EXPECT_FALSE(System().IsAlive());
}

TEST_F(ParticleEffectViewTest, PlayedTwiceInARowEachPlayWaitsForItsOwnStop) {
    Task<> first = view->Play();
    RunUntil([&] { return first.IsCompleted(); });
    ASSERT_TRUE(first.IsCompletedSuccessfully());

    // The first play has already seen a stop. If that stop were remembered, this task would be
    // complete straight away.
    Task<> second = view->Play();
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_TRUE(System().IsAlive());
    const float waited = RunUntil([&] { return second.IsCompleted(); });
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    // The particles live 0.1 s, so a shorter wait would mean that the second play had ended on
    // something other than its own stop.
    EXPECT_GE(waited, 0.1f);
}

TEST_F(ParticleEffectViewTest, CancellingTheTokenEndsTheWaitButNotTheEffect) {
    CancellationTokenSource source;
    Task<> played = view->Play(source.Token());
    loop.RunFrame();
    source.Cancel();
    loop.RunFrame();
    EXPECT_TRUE(played.IsCanceled());
    // Two frames are shorter than the 0.1 s lifetime, so a dead system here would mean that
    // cancelling had stopped the effect too.
    EXPECT_TRUE(System().IsAlive());
}

TEST_F(ParticleEffectViewTest, APlayWhoseEffectIsDestroyedMidwayDoesNotHang) {
    Task<> played = view->Play();
    loop.RunFrame();
    manager.DestroyImmediate(view->GetGameObject());
    RunFrames(2);
    // The test asks only that the task ends, not whether it succeeds or is canceled. The view is
    // gone by now, so only the task may be read.
    EXPECT_TRUE(played.IsCompleted());
}

// The view sits on the root while the Animator and the EffectAnimation sit on the child Body, so
// the view has to find its animator below itself.
class AnimationEffectViewTest : public EffectsWorld {
  protected:
    AnimationEffectViewTest() {
        Write("templates/Pop.json",
              R"({"objects": [{"name": "Pop", "components": [{"type": "AnimationEffectView"}],
            "children": [{"name": "Body", "components": [
                {"type": "Animator"},
                {"type": "EffectAnimation", "fields": {"_length": 0.1, "_startScale": [0.5, 0.5, 0.5],
                                                       "_endScale": [1.5, 1.5, 1.5], "_rise": [0, 1, 0]}}]}]}]})");
        view = Spawn("templates/Pop.json").GetComponent<AnimationEffectView>();
    }

    engine::scene::Transform& Body() { return view->GetTransform().GetChild(0); }

    AnimationEffectView* view = nullptr;
};

TEST_F(AnimationEffectViewTest, PlayWaitsUntilTheAnimationHasPlayedThroughOnce) {
    ASSERT_NE(view->Animator(), nullptr);
    // The start scale is already applied before Play is called.
    EXPECT_EQ(Body().LocalScale(), glm::vec3(0.5f));

    Task<> played = view->Play();
    EXPECT_FALSE(played.IsCompleted());
    loop.RunFrame();
    EXPECT_FALSE(played.IsCompleted());
    EXPECT_GT(Body().LocalScale().x, 0.5f);

    const float waited = RunUntil([&] { return played.IsCompleted(); });
    EXPECT_TRUE(played.IsCompletedSuccessfully());
    EXPECT_GE(view->NormalizedTime(), 1.0f);
    // One frame has run before this wait is measured, so the bound lies below the full 0.1 s.
    EXPECT_GE(waited, 0.06f);
    // The comparison is exact: the last frame must land on the end pose and not overshoot it, even
    // if the time runs past 1.
    EXPECT_EQ(Body().LocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(Body().LocalPosition(), glm::vec3(0, 1, 0));
}

// The animation runs from the moment its object is active, not from Play, so ten frames carry it
// past its 0.1 s. No frame runs between Play and the check, so the task must already be complete
// when Play returns.
TEST_F(AnimationEffectViewTest, AnAnimationAlreadyPastItsEndCompletesAtTheFirstCheck) {
    RunFrames(10);
    ASSERT_GE(view->NormalizedTime(), 1.0f);
    Task<> played = view->Play();
    EXPECT_TRUE(played.IsCompletedSuccessfully());
}

TEST_F(AnimationEffectViewTest, BecomingActiveAgainStartsTheAnimationOver) {
    RunFrames(10);
    view->GetGameObject().SetActive(false);
    view->GetGameObject().SetActive(true);
    EXPECT_LT(view->NormalizedTime(), 1.0f);
    EXPECT_EQ(Body().LocalPosition(), glm::vec3(0)) << "it rises from where it stood before";
    EXPECT_EQ(Body().LocalScale(), glm::vec3(0.5f));

    Task<> played = view->Play();
    EXPECT_FALSE(played.IsCompleted());
    RunUntil([&] { return played.IsCompleted(); });
    // The second run must end at height 1 again. If it had started from the raised position, it
    // would end at height 2.
    EXPECT_EQ(Body().LocalPosition(), glm::vec3(0, 1, 0));
}

TEST_F(AnimationEffectViewTest, CancellingTheTokenOrDestroyingTheViewEndsTheWait) {
    CancellationTokenSource source;
    Task<> canceled = view->Play(source.Token());
    source.Cancel();
    loop.RunFrame();
    EXPECT_TRUE(canceled.IsCanceled());

    // The earlier canceled wait must not keep the same view from being played again.
    Task<> orphaned = view->Play();
    manager.DestroyImmediate(view->GetGameObject());
    loop.RunFrame();
    EXPECT_TRUE(orphaned.IsCompleted());
}

}  // namespace
}  // namespace qf::effecttesting
