/*
 * Checks how a sequence places tweens, intervals and callbacks on one timeline, and what stepping,
 * looping, completing and killing it does to them. A test builds its sequence before the first
 * step, since a started one refuses new elements, then steps the fixture's manager and compares
 * plain floats and recorded calls. Once appended, a tween is moved by its sequence and not by the
 * manager, and its own control calls have no effect. The elements end when the sequence is killed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace engine::tween {
namespace {

using testing::TweenTest;

class SequenceTest : public TweenTest {
  protected:
    // The lambdas keep a reference to the target, so the float must outlive the tween. With linear
    // easing the expected values are plain proportions of the elapsed time.
    TweenerPtr<float> Linear(float& target, float end, float duration) {
        auto tween = To([&target] { return target; }, [&target](float v) { target = v; }, end, duration);
        tween->SetEase(Ease::Linear);
        return tween;
    }

    float a = 0;
    float b = 0;
    float c = 0;
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackLayOutTheTimeline) {
    std::vector<float> calledAt;
    auto sequence = Sequence();
    float now = 0;
    // The first tween runs from 0 to 1 and the joined one from 0 to 0.5. The interval lasts until
    // 1.5, where the callback sits, and the last tween runs from 1.5 to 2.5.
    sequence->Append(Linear(a, 1, 1))
        .Join(Linear(b, 1, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { calledAt.push_back(now); })
        .Append(Linear(c, 1, 1));
    EXPECT_FLOAT_EQ(sequence->Duration(), 2.5f);

    struct Sample {
        float at;
        float a, b, c;
    };
    const Sample samples[] = {
        {0.25f, 0.25f, 0.5f, 0}, {0.5f, 0.5f, 1, 0}, {1, 1, 1, 0},    {1.25f, 1, 1, 0},
        {1.5f, 1, 1, 0},         {2, 1, 1, 0.5f},    {2.5f, 1, 1, 1},
    };
    for (const Sample& sample : samples) {
        const float previous = now;
        // Set before the step, because the callback runs inside Step and records this variable.
        now = sample.at;
        Step(now - previous);
        EXPECT_FLOAT_EQ(a, sample.a) << "at " << now;
        EXPECT_FLOAT_EQ(b, sample.b) << "at " << now;
        EXPECT_FLOAT_EQ(c, sample.c) << "at " << now;
    }
    // One step ends exactly on the callback's time and the next begins there, yet it is called
    // once.
    EXPECT_EQ(calledAt, std::vector<float>{1.5f});
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(SequenceTest, InsertAndPrependPlaceByTime) {
    std::vector<std::string> calls;
    auto sequence = Sequence();
    // The inserted tween starts at 1 with its callback. Prepending 0.5 s of interval and then a
    // 0.5 s tween moves both to 2, so the end is at 3. InsertCallback comes after those shifts, so
    // its 2.5 is a time on the final timeline.
    sequence->Insert(1, Linear(a, 1, 1))
        .JoinCallback([&] { calls.push_back("with a"); })
        .PrependInterval(0.5f)
        .Prepend(Linear(b, 1, 0.5f))
        .InsertCallback(2.5f, [&] { calls.push_back("at 2.5"); });
    EXPECT_FLOAT_EQ(sequence->Duration(), 3);
    Step(0.5f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    Step(1.5f);
    EXPECT_EQ(a, 0) << "the inserted tween now starts at 2";
    EXPECT_EQ(calls, std::vector<std::string>{"with a"});
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"with a", "at 2.5"}));
}

TEST_F(SequenceTest, CallbacksBetweenIntervalsFireAtTheirTimes) {
    // A typing box: word k appears (k - 1) * wait after the start, the page ends at n * wait.
    std::string text;
    const std::vector<std::string> words = {"one", "two", "three"};
    auto sequence = Sequence();
    for (const std::string& word : words) {
        sequence->AppendCallback([&text, word] { text += word + " "; }).AppendInterval(0.25f);
    }
    // A step of no length still starts the sequence and fires the callback that sits at time 0.
    Step(0);
    EXPECT_EQ(text, "one ");
    Step(0.125f);
    EXPECT_EQ(text, "one ");
    Step(0.125f);
    EXPECT_EQ(text, "one two ");
    Step(0.25f);
    EXPECT_EQ(text, "one two three ");
    EXPECT_TRUE(sequence->IsPlaying());
    // The last interval keeps the sequence alive after the last word, until 3 * 0.25 = 0.75 s.
    Step(0.25f);
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(SequenceTest, CompletingWithCallbacksRunsTheRemainingOnes) {
    std::string text;
    auto sequence = Sequence();
    // The word is captured by value because the callbacks run after the loop variable is gone.
    for (const char* word : {"a", "b", "c"})
        sequence->AppendCallback([&text, word] { text += word; }).AppendInterval(1);
    Step(0.5f);
    // At 0.5 s just the first callback has run; the other two sit at 1 s and 2 s and are run by
    // this call.
    sequence->Complete();
    EXPECT_EQ(text, "abc");

    text.clear();
    auto quiet = Sequence();
    quiet->AppendCallback([&] { text += "x"; }).Append(Linear(a, 5, 1));
    quiet->Complete(false);
    EXPECT_EQ(text, "");
    EXPECT_EQ(a, 5.0f) << "values still jump to the end";
}

TEST_F(SequenceTest, NestedTweensReadTheirStartWhenReachedAndKeepItForReplays) {
    // Grow, hold, shrink: the shrink must start from the grown size, and a replay from 0 again.
    float scale = 0;
    auto sequence = Sequence();
    // The shrink is built while scale is 0. Had it read its start value then, it would run from 0
    // to 0 and nothing would move.
    sequence->Append(Linear(scale, 2, 0.25f))
        .AppendInterval(0.25f)
        .Append(Linear(scale, 0, 0.5f))
        .SetAutoKill(false);
    Step(0.25f);
    EXPECT_EQ(scale, 2.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(scale, 1) << "halfway down from the grown size";
    Step(0.25f);
    EXPECT_EQ(scale, 0.0f);
    ASSERT_TRUE(sequence->IsComplete());

    scale = 7;  // changed between shows; the replay keeps the first start values
    // The rewind goes backwards: the shrink writes its start value 2, then the grow writes 0,
    // which is what remains.
    sequence->Restart();
    EXPECT_EQ(scale, 0.0f) << "rewinding writes the first element's start value last";
    Step(0.125f);
    EXPECT_FLOAT_EQ(scale, 1);
    // Now at 0.75 s, halfway through the shrink. The result is 1 because the shrink kept its start
    // value 2 instead of reading again.
    Step(0.625f);
    EXPECT_FLOAT_EQ(scale, 1);
}

TEST_F(SequenceTest, LoopsRestartOrYoyo) {
    struct Case {
        const char* name;
        LoopType loopType;
        float at1_25;
        std::vector<std::string> calls;
    };
    // At 1.25 s the second loop is a quarter done, so a restart gives 0.25 and a yoyo, running
    // back from 1, gives 0.75. On the way back the callback at the turning point does not fire
    // again, but the one at time 0 does.
    const Case cases[] = {
        {"restart", LoopType::Restart, 0.25f, {"start", "end", "start", "end"}},
        {"yoyo", LoopType::Yoyo, 0.75f, {"start", "end", "start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a = 0;
        std::vector<std::string> calls;
        auto sequence = Sequence();
        sequence->AppendCallback([&] { calls.push_back("start"); })
            .Append(Linear(a, 1, 1))
            .AppendCallback([&] { calls.push_back("end"); })
            .SetLoops(2, c.loopType);
        Step(1.25f);
        EXPECT_FLOAT_EQ(a, c.at1_25);
        Step(0.75f);
        EXPECT_EQ(a, c.loopType == LoopType::Yoyo ? 0.0f : 1.0f);
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(sequence->IsActive());
    }
}

TEST_F(SequenceTest, NestedTweensAreDrivenOnlyByTheirSequence) {
    auto child = Linear(a, 1, 1);
    int childCompletions = 0;
    child->OnComplete([&] { ++childCompletions; });
    auto sequence = Sequence();
    sequence->Append(child);
    EXPECT_TRUE(child->IsNested());

    // Pausing the sequence separates the two drivers: if the manager still moved the child, the
    // next step would show it.
    sequence->Pause();
    Step(0.5f);
    EXPECT_EQ(a, 0.0f) << "the manager does not move a nested tween";
    child->Pause();
    child->Kill();
    // These calls are ignored without an exception, and the completion count below shows that this
    // one left no trace.
    child->Complete();
    EXPECT_TRUE(child->IsActive()) << "control of a nested tween goes through its sequence";
    EXPECT_EQ(a, 0.0f);

    sequence->Play();
    Step(1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(childCompletions, 1);
    EXPECT_FALSE(child->IsActive()) << "killed with its sequence";
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsTweensWhereTheyStand) {
    int childKills = 0;
    auto child = Linear(a, 1, 1);
    child->OnKill([&] { ++childKills; });
    auto sequence = Sequence();
    sequence->Append(child).Append(Linear(b, 1, 1));
    Step(0.5f);
    sequence->Kill();
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(childKills, 1);
    EXPECT_FALSE(child->IsActive());
    Step(1);
    EXPECT_FLOAT_EQ(a, 0.5f);

    auto completed = Sequence();
    completed->Append(Linear(c, 3, 1)).AppendCallback([&] { b = -1; });
    // The sequence has not been stepped yet, so Kill(true) plays all of it, including the
    // callback.
    completed->Kill(true);
    EXPECT_EQ(c, 3.0f);
    EXPECT_EQ(b, -1.0f);
}

TEST_F(SequenceTest, CallbackMayKillTheSequenceMidway) {
    auto sequence = Sequence();
    sequence->Append(Linear(a, 1, 1)).AppendCallback([&] { sequence->Kill(); }).Append(Linear(b, 1, 1));
    // Longer than the whole 2 s timeline, so without the kill the second tween would also have
    // finished in this step.
    Step(5);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f) << "nothing after the kill runs, even within the same frame";
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(SequenceTest, SequencesNest) {
    auto inner = Sequence();
    inner->Append(Linear(a, 1, 0.5f)).Append(Linear(b, 1, 0.5f));
    auto outer = Sequence();
    // The inner sequence runs from 0.5 to 1.5 and the joined tween from 0.5 to 1. At 0.75 s both
    // the joined tween and the first inner one are halfway.
    outer->AppendInterval(0.5f).Append(inner).Join(Linear(c, 1, 0.5f));
    Step(0.75f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Step(0.75f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(outer->IsActive());
    EXPECT_FALSE(inner->IsActive());
}

TEST_F(SequenceTest, DelayedCallRunsOnceAfterItsDelay) {
    int calls = 0;
    // The returned handle is dropped; the manager keeps the call alive until it has run.
    DelayedCall(0.5f, [&] { ++calls; });
    Step(0.25f);
    EXPECT_EQ(calls, 0);
    Step(0.25f);
    EXPECT_EQ(calls, 1);
    Step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(SequenceTest, RejectsInvalidElements) {
    auto sequence = Sequence();
    auto endless = Linear(a, 1, 1);
    // An endless tween has no end, so nothing could be placed after it.
    endless->SetLoops(-1);
    EXPECT_THROW(sequence->Append(endless), std::invalid_argument);
    EXPECT_THROW(sequence->Append(nullptr), std::invalid_argument);
    EXPECT_THROW(sequence->Append(sequence), std::invalid_argument);

    auto started = Linear(b, 1, 1);
    auto other = Sequence();
    auto nested = Linear(c, 1, 1);
    other->Append(nested);
    EXPECT_THROW(sequence->Append(nested), std::invalid_argument);
    // This one step starts both the free-standing tween and the sequence, which sets up the two
    // refusals below.
    Step(0.25f);
    EXPECT_THROW(sequence->AppendInterval(1), std::logic_error) << "the sequence has started";
    // A fresh sequence, so the refusal comes from the started tween and not from the state of the
    // sequence.
    auto late = Sequence();
    EXPECT_THROW(late->Append(started), std::invalid_argument);
}

}  // namespace
}  // namespace engine::tween
