/*
 * Checks single tweens and the manager that drives them: when the start value is read, which clock
 * is used, how delays, loops and control calls act, and in what order callbacks run. Tweens reach
 * their target through a getter and a setter, and the tests step the manager and compare with
 * values worked out by hand. The manager holds a tween until it is killed, by default on
 * completion, so tests may drop their handles. Later tests create, kill and restart tweens from
 * inside callbacks, while the manager is still walking its list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace engine::tween {
namespace {

using testing::TweenTest;

class FloatTween : public TweenTest {
  protected:
    // Replaces the default ease so that value follows time in proportion: to 10 over 1 s, a step
    // of 0.25 s adds 2.5.
    TweenerPtr<float> Linear(float end, float duration) {
        auto tween = To([this] { return value; }, [this](float v) { value = v; }, end, duration);
        tween->SetEase(Ease::Linear);
        return tween;
    }

    float value = 0;
};

TEST_F(FloatTween, MovesFromTheValueAtStartToTheEndWithTheDefaultEase) {
    value = 2;
    auto tween = To([this] { return value; }, [this](float v) { value = v; }, 10.0f, 1);
    EXPECT_EQ(tween->GetEase(), Ease::OutQuad);
    Step(0.5f);
    // OutQuad is at 0.75 when half the time has passed, so the value is 2 + 8 * 0.75 = 8.
    EXPECT_FLOAT_EQ(value, 2 + 8 * 0.75f);
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_FLOAT_EQ(tween->Elapsed(), 0.5f);
    // Ends at 1.25 s, past the duration, so the final value must be the end itself and not a point
    // beyond it.
    Step(0.75f);
    EXPECT_EQ(value, 10.0f) << "the end value is written exactly";
    // The held handle still answers after the manager has let the tween go.
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_FALSE(tween->IsActive()) << "auto-kill";
}

TEST_F(FloatTween, FollowsItsTimeType) {
    struct Case {
        time::TimeType timeType;
        float expected;
    };
    const Case cases[] = {
        {time::TimeType::Scaled, 0},
        {time::TimeType::Unscaled, 5},
        {time::TimeType::Real, 5},
    };
    for (const Case& c : cases) {
        value = 0;
        auto tween = Linear(10, 1);
        tween->SetTimeType(c.timeType);
        manager.Update(0, 0.5f);  // time scale 0: the game is paused
        EXPECT_FLOAT_EQ(value, c.expected) << static_cast<int>(c.timeType);
        // Without this the tween would go on writing the shared value during the next case.
        tween->Kill();
    }
    value = 0;
    auto tween = Linear(10, 1);
    // True selects unscaled time, the second argument of Update: 0.25 s gives 2.5. After switching
    // back, the scaled 0.125 s adds 1.25 and makes 3.75.
    tween->SetUpdate(true);
    manager.Update(0.125f, 0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    tween->SetUpdate(false);
    manager.Update(0.125f, 0.25f);
    EXPECT_FLOAT_EQ(value, 3.75f);
}

TEST_F(FloatTween, ReadsItsStartValueWhenTheDelayEnds) {
    // Counts calls of the getter, which shows when the start value is read and that it is read
    // once.
    int reads = 0;
    auto tween = To(
        [&] {
            ++reads;
            return value;
        },
        [this](float v) { value = v; }, 10.0f, 1);
    tween->SetEase(Ease::Linear).SetDelay(0.5f);
    value = 1;
    Step(0.25f);
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(tween->IsStarted());
    value = 6;   // changed during the delay: this is where the tween must start
    Step(0.5f);  // 0.25 s into the tween
    EXPECT_EQ(reads, 1);
    // From 6, a quarter of the way to 10 is 7. A start value read at creation would give 2.5, and
    // one read at the first step 3.25.
    EXPECT_FLOAT_EQ(value, 7);
    EXPECT_FLOAT_EQ(tween->Elapsed(), 0.25f) << "the rest of the frame after the delay counts";
    Step(0.25f);
    EXPECT_EQ(reads, 1);
    EXPECT_FLOAT_EQ(value, 8);
}

TEST_F(FloatTween, LoopTypes) {
    struct Sample {
        float at;
        float expected;
    };
    struct Case {
        const char* name;
        LoopType loopType;
        std::vector<Sample> samples;
        float end;
    };
    // At 1.25 s the second loop is a quarter done. Restart begins again at 0 and gives 2.5, yoyo
    // runs back from 10 and gives 7.5, and incremental carries on from 10 and gives 12.5.
    const Case cases[] = {
        {"restart", LoopType::Restart, {{0.5f, 5}, {1.25f, 2.5f}, {1.75f, 7.5f}}, 10},
        {"yoyo", LoopType::Yoyo, {{0.5f, 5}, {1.25f, 7.5f}, {1.75f, 2.5f}}, 0},
        {"incremental", LoopType::Incremental, {{0.5f, 5}, {1.25f, 12.5f}, {1.75f, 17.5f}}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        int steps = 0;
        int completions = 0;
        auto tween = Linear(10, 1);
        tween->SetLoops(2, c.loopType).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completions; });
        float now = 0;
        for (const Sample& sample : c.samples) {
            // Sample times count from the start of the tween, so each step covers the gap since
            // the previous sample.
            Step(sample.at - now);
            now = sample.at;
            EXPECT_FLOAT_EQ(value, sample.expected) << "at " << sample.at;
        }
        EXPECT_EQ(steps, 1);
        // Goes from 1.75 s past the end at 2 s; the rest of the step must not begin a third loop.
        Step(1);
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween->IsActive());
    }
}

TEST_F(FloatTween, ALongFrameCrossesSeveralLoopsAndEndsExactly) {
    int steps = 0;
    auto tween = Linear(10, 0.25f);
    tween->SetLoops(5, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    // The first loop ends at 0.25 s, and half of the second, which runs backwards, brings the
    // value to 5.
    Step(0.375f);
    EXPECT_EQ(steps, 1);
    EXPECT_FLOAT_EQ(value, 5);
    // This single step crosses the four loop ends that remain, and each is reported, taking the
    // count from 1 to 5.
    Step(10);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(value, 10.0f) << "an odd number of yoyo loops ends at the end value";
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(FloatTween, EndlessLoopsNeverComplete) {
    int completions = 0;
    auto tween = Linear(10, 0.5f);
    tween->SetLoops(-1).OnComplete([&] { ++completions; });
    Step(0.125f, 100);
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_EQ(completions, 0);
    // 100 steps of 0.125 s make 12.5 s, which is 25 loops of 0.5 s.
    EXPECT_EQ(tween->CompletedLoops(), 25);
    EXPECT_FLOAT_EQ(value, 0) << "12.5 s is a whole number of loops";
    // With true the duration includes the loops, so an endless tween reports infinity.
    EXPECT_TRUE(std::isinf(tween->Duration(true)));
    // An endless tween can still be completed by hand: it jumps to the end value, reports
    // completion and is killed.
    tween->Complete();
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(FloatTween, KillAndComplete) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*act)(Tween&);
        float value;
        bool completed;
        bool active;
    };
    // At 0.25 s the value is 2.5, and the calls that do not complete leave it there.
    // Complete(false) jumps to the end without OnComplete. OnKill runs once in each case, since
    // auto-kill follows completion.
    const Case cases[] = {
        {"kill", [](Tween& t) { t.Kill(); }, 2.5f, false, false},
        {"kill with complete", [](Tween& t) { t.Kill(true); }, 10, true, false},
        {"complete", [](Tween& t) { t.Complete(); }, 10, true, false},
        {"complete without callbacks", [](Tween& t) { t.Complete(false); }, 10, false, false},
        {"dispose", [](Tween& t) { t.Dispose(); }, 2.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        bool completed = false;
        int kills = 0;
        auto tween = Linear(10, 1);
        tween->OnComplete([&] { completed = true; }).OnKill([&] { ++kills; });
        Step(0.25f);
        c.act(*tween);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(tween->IsActive(), c.active);
        EXPECT_EQ(kills, 1);
        Step(0.25f);
        EXPECT_EQ(value, c.value) << "nothing moves after the end";
        tween->Kill();
        EXPECT_EQ(kills, 1) << "a tween is killed once";
    }
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(FloatTween, CompletingATweenThatHasNotStartedReadsItsStartValueFirst) {
    value = 3;
    int starts = 0;
    auto tween = Linear(10, 1);
    // The long delay ensures that the tween has not started. Auto-kill is off so that a state that
    // is complete but still active can be seen.
    tween->SetDelay(5).SetAutoKill(false).OnStart([&] { ++starts; });
    tween->Complete();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FLOAT_EQ(tween->StartValue(), 3);
    EXPECT_TRUE(tween->IsActive());
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_FALSE(tween->IsPlaying());
}

TEST_F(FloatTween, CallbacksRunInOrder) {
    std::vector<std::string> calls;
    // Returns a callback that logs its name unless that name was logged last, so a run of updates
    // shows as one entry. The name is captured by value because the parameter is gone by the time
    // the callback runs.
    auto record = [&](const char* name) {
        return [&calls, name] {
            if (calls.empty() || calls.back() != name) calls.push_back(name);
        };
    };
    auto tween = Linear(10, 1);
    tween->SetLoops(2)
        .OnStart(record("start"))
        .OnPlay(record("play"))
        .OnUpdate(record("update"))
        .OnStepComplete(record("step"))
        .OnComplete(record("complete"))
        .OnKill(record("kill"));
    // Eight steps make 2 s, two whole loops. In the frame that ends a loop the update comes before
    // the step callback, and the last frame adds complete and then kill.
    Step(0.25f, 8);
    const std::vector<std::string> expected = {"start",  "play", "update",   "step",
                                               "update", "step", "complete", "kill"};
    EXPECT_EQ(calls, expected);
}

TEST_F(FloatTween, PauseHoldsAndPlayResumesWithOnPlay) {
    int plays = 0;
    auto tween = Linear(10, 1);
    tween->OnPlay([&] { ++plays; });
    Step(0.25f);
    tween->Pause();
    EXPECT_FALSE(tween->IsPlaying());
    // This second of paused time is not made up later: the next step goes on from 2.5 to 5.
    Step(0.25f, 4);
    EXPECT_FLOAT_EQ(value, 2.5f);
    tween->Play();
    // Already playing, so this call adds no OnPlay. The two that are counted are the first start
    // and the resume.
    tween->Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(plays, 2);
}

TEST_F(FloatTween, RewindAndRestartKeepTheFirstStartValue) {
    value = 4;
    int plays = 0;
    auto tween = Linear(8, 1);
    tween->SetAutoKill(false).OnPlay([&] { ++plays; });
    Step(1);
    ASSERT_TRUE(tween->IsComplete());
    EXPECT_TRUE(tween->IsActive());

    value = 100;  // the target moved meanwhile; a replay starts from the first start value anyway
    tween->Rewind();
    // Rewind writes the start value at once, without waiting for an update.
    EXPECT_EQ(value, 4.0f);
    EXPECT_FALSE(tween->IsPlaying());
    Step(0.5f);
    EXPECT_EQ(value, 4.0f) << "rewound tweens stay paused";

    tween->Restart();
    Step(0.5f);
    // Halfway from the kept start value 4 to 8. Reading the start again at 100 would give 54.
    EXPECT_FLOAT_EQ(value, 6);
    EXPECT_EQ(plays, 2);
    Step(0.5f);
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(FloatTween, RelativeAndFrom) {
    value = 3;
    auto relative = Linear(10, 1);
    relative->SetRelative();
    Step(1);
    // The end is an offset from the start value: 3 + 10 = 13.
    EXPECT_EQ(value, 13.0f);

    value = 3;
    auto from = Linear(10, 1);
    // From fixes the start at -5 and keeps 10 as the end. After the 1 s delay, half a second of
    // movement gives -5 + 15 * 0.5 = 2.5.
    from->From(-5).SetDelay(1);
    EXPECT_EQ(value, -5.0f) << "From writes its value at once";
    Step(1.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(FloatTween, ValueTweenHandsOutValuesWithoutATarget) {
    std::vector<float> seen;
    auto tween = Value(0.1f, 1.0f, 0.5f, [&](float v) { seen.push_back(v); });
    // Runs on unscaled time, because the updates below pass a scaled time of 0.
    tween->SetEase(Ease::Linear).SetUpdate(true);
    manager.Update(0, 0.25f);
    manager.Update(0, 0.25f);
    // One call for each update and none at creation.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 0.55f);
    EXPECT_EQ(seen[1], 1.0f);
}

TEST_F(FloatTween, PunchSwingsAroundTheStartAndComesToRest) {
    struct Case {
        float elasticity;
        bool swingsBack;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        value = 5;
        float highest = value;
        float lowest = value;
        auto tween =
            Punch([this] { return value; }, [this](float v) { value = v; }, 2.0f, 1, 10, c.elasticity);
        for (int i = 0; i < 64; ++i) {
            // 64 steps of 1/64 s add up to exactly 1 s, so the last one reaches the end and the
            // value is back at 5.
            Step(1.0f / 64);
            highest = std::max(highest, value);
            lowest = std::min(lowest, value);
        }
        EXPECT_EQ(value, 5.0f);
        EXPECT_GT(highest, 6.5f);
        EXPECT_LE(highest, 7.0f);
        // With elasticity 1 the value must also swing below its start of 5; with 0 it must not
        // drop under 4.5. In both cases the peak stays within 5 + 2 = 7.
        EXPECT_EQ(lowest < 4.5f, c.swingsBack) << "elasticity " << c.elasticity;
        EXPECT_FALSE(tween->IsActive());
    }
}

TEST_F(FloatTween, ACallbackMayCreateAndKillTweensDuringTheUpdate) {
    std::vector<TweenerPtr<float>> created;
    float other = 0;
    auto tween = Linear(10, 1);
    // Created after the first tween, so its turn in the frame comes later and the callback can
    // kill it before it moves.
    auto victim = To([&] { return other; }, [&](float v) { other = v; }, 10.0f, 1);
    tween->OnUpdate([&] {
        victim->Kill();
        // Enough new tweens to make the manager's list grow while it is being walked.
        for (int i = 0; i < 100; ++i) {
            created.push_back(To([] { return 0.0f; }, [](float) {}, 1.0f, 1));
        }
        created.back()->SetEase(Ease::Linear);
    });
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(other, 0.0f) << "a tween killed before its turn in the frame does not move";
    EXPECT_EQ(created.size(), 100u);
    EXPECT_FALSE(created.back()->IsStarted()) << "new tweens first move in the next update";
    // Otherwise the next step would create another hundred tweens.
    tween->OnUpdate(nullptr);
    Step(0.25f);
    EXPECT_TRUE(created.back()->IsStarted());
    EXPECT_FLOAT_EQ(created.back()->Elapsed(), 0.25f);
    // The hundred new tweens and the first one; the victim is gone.
    EXPECT_EQ(manager.ActiveCount(), 101u);
}

TEST_F(FloatTween, ACallbackMayRestartItsOwnTween) {
    int completions = 0;
    auto tween = Linear(10, 0.5f);
    tween->SetAutoKill(false).OnComplete([&] {
        // Runs while the tween is completing. Each play takes two steps, so the 12 steps leave
        // time to spare and the count would pass 3 if the restarts did not stop.
        if (++completions < 3) tween->Restart();
    });
    Step(0.25f, 12);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(FloatTween, KilledTweensLetGoOfTheirCallbacks) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    std::weak_ptr<Tween> handle;
    {
        auto tween = Linear(10, 1);
        handle = tween;
        // A callback that holds its own tween must not keep it alive for ever.
        tween->OnComplete([token, tween] {});
    }
    // The copy inside the callback is now the last owner, so the weak pointer shows whether the
    // callback still exists.
    token.reset();
    Step(0.5f);
    EXPECT_FALSE(watch.expired());
    Step(0.5f);
    // The tween owns the callback and the callback owns the tween. Dropping the callbacks on kill
    // breaks that circle, so both are freed.
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(handle.expired());
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, CurrentFollowsTheInnermostScope) {
    EXPECT_EQ(&TweenManager::Current(), &manager);
    TweenManager inner;
    {
        TweenManager::CurrentScope innerScope(inner);
        EXPECT_EQ(&TweenManager::Current(), &inner);
        Value(0.0f, 1.0f, 1, [](float) {});
    }
    EXPECT_EQ(&TweenManager::Current(), &manager);
    // The scope decides which manager a new tween joins; the tween stays there after the scope has
    // ended.
    EXPECT_EQ(inner.ActiveCount(), 1u);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillAllEndsEveryTween) {
    int kills = 0;
    float value = 0;
    for (int i = 0; i < 3; ++i) Value(0.0f, 1.0f, 1, [&](float v) { value = v; })->OnKill([&] { ++kills; });
    // No step has run. With true each tween first jumps to its end, so the setter receives 1
    // before OnKill is called.
    manager.KillAll(true);
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, VectorsBlendPerComponentAndRotationsTakeTheShortestArc) {
    glm::vec3 position(0, 0, 0);
    auto move =
        To([&] { return position; }, [&](const glm::vec3& v) { position = v; }, glm::vec3(2, 4, -8), 1);
    move->SetEase(Ease::Linear);

    // GLM's constructor takes w first, so this is the identity rotation.
    glm::quat rotation(1, 0, 0, 0);
    const glm::quat target = glm::angleAxis(glm::radians(270.0f), glm::vec3(0, 1, 0));
    auto turn = To([&] { return rotation; }, [&](const glm::quat& q) { rotation = q; }, target, 1);
    turn->SetEase(Ease::Linear);

    Step(0.5f);
    EXPECT_FLOAT_EQ(position.x, 1);
    EXPECT_FLOAT_EQ(position.y, 2);
    EXPECT_FLOAT_EQ(position.z, -4);
    // 270 degrees one way is 90 the other: halfway is -45 degrees about y.
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    // Turning (0, 0, 1) by -45 degrees about y gives a negative x and a positive z. The long way
    // round would stand at +135 degrees, with both signs reversed.
    EXPECT_NEAR(forward.x, -std::sin(glm::radians(45.0f)), 1e-5);
    EXPECT_NEAR(forward.z, std::cos(glm::radians(45.0f)), 1e-5);
}

}  // namespace
}  // namespace engine::tween
