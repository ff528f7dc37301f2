/*
 * Pins down how a Subject passes values to its subscribers when they subscribe, unsubscribe,
 * throw, dispose or even destroy the subject in the middle of an emission. The tests keep
 * subscription handles in locals, push integers through OnNext and then compare one shared log,
 * whose order shows who heard what and when. The lifetime tests use a weak pointer to a captured
 * token instead, which expires once the callback holding that token is destroyed.
 */
#include "engine/rx/Subject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::rx {
namespace {

using ::testing::ElementsAre;

class SubjectTest : public ::testing::Test {
  protected:
    // Each recorder writes "name:value" so one log shows the order across subscribers.
    std::function<void(const int&)> Recorder(std::string name) {
        // Captures the fixture by pointer but the name by copy, since the parameter is gone by the
        // time a value arrives.
        return [this, name](const int& value) { log.push_back(name + ":" + std::to_string(value)); };
    }

    std::shared_ptr<Subject<int>> subject = std::make_shared<Subject<int>>();
    std::vector<std::string> log;
};

TEST_F(SubjectTest, DeliversToSubscribersInSubscriptionOrderUntilTheyUnsubscribe) {
    auto a = subject->Subscribe(Recorder("a"));
    auto b = subject->Subscribe(Recorder("b"));
    subject->OnNext(1);
    a->Dispose();
    subject->OnNext(2);
    // Repeating Dispose on a used handle must do nothing, and above all must not remove b, which
    // still hears 3.
    a->Dispose();
    subject->OnNext(3);

    EXPECT_THAT(log, ElementsAre("a:1", "b:1", "b:2", "b:3"));
}

TEST_F(SubjectTest, HasObserversTracksLiveSubscriptions) {
    EXPECT_FALSE(subject->HasObservers());
    auto a = subject->Subscribe(Recorder("a"));
    auto b = subject->Subscribe(Recorder("b"));
    a->Dispose();
    EXPECT_TRUE(subject->HasObservers());
    b->Dispose();
    EXPECT_FALSE(subject->HasObservers());
}

TEST_F(SubjectTest, SubscriberAddedDuringEmissionHearsOnlyLaterValues) {
    DisposablePtr late;
    auto a = subject->Subscribe([&](const int& value) {
        // Subscribing happens before the log entry is written, yet value 1 must not reach the
        // newcomer. The null check keeps the second emission from adding another subscriber.
        if (!late) late = subject->Subscribe(Recorder("late"));
        log.push_back("a:" + std::to_string(value));
    });
    subject->OnNext(1);
    subject->OnNext(2);

    EXPECT_THAT(log, ElementsAre("a:1", "a:2", "late:2"));
}

TEST_F(SubjectTest, SubscriberUnsubscribingItselfDuringEmissionHearsNothingMore) {
    DisposablePtr self;
    // The handle is captured by reference because it is assigned only after Subscribe returns. On
    // value 1 the callback logs, disposes itself and emits 11, which reaches only the other
    // subscriber; the outer emission then resumes and delivers 1 to it.
    self = subject->Subscribe([&](const int& value) {
        log.push_back("self:" + std::to_string(value));
        self->Dispose();
        subject->OnNext(value + 10);
    });
    auto other = subject->Subscribe(Recorder("other"));
    subject->OnNext(1);
    subject->OnNext(2);

    EXPECT_THAT(log, ElementsAre("self:1", "other:11", "other:1", "other:2"));
}

TEST_F(SubjectTest, LaterSubscriberUnsubscribedDuringEmissionIsSkippedInThatEmission) {
    DisposablePtr victim;
    // The handle is still null here, so no value may be emitted until the next line has filled it.
    auto killer = subject->Subscribe([&](const int&) { victim->Dispose(); });
    victim = subject->Subscribe(Recorder("victim"));
    auto survivor = subject->Subscribe(Recorder("survivor"));
    subject->OnNext(1);

    EXPECT_THAT(log, ElementsAre("survivor:1"));
    EXPECT_TRUE(subject->HasObservers());
}

TEST_F(SubjectTest, NestedEmissionReachesEverySubscriberBeforeTheOuterOneContinues) {
    auto a = subject->Subscribe([&](const int& value) {
        log.push_back("a:" + std::to_string(value));
        // The condition ends the recursion: 1 triggers a nested 2, and 2 triggers nothing.
        if (value == 1) subject->OnNext(2);
    });
    auto b = subject->Subscribe(Recorder("b"));
    subject->OnNext(1);

    EXPECT_THAT(log, ElementsAre("a:1", "a:2", "b:2", "b:1"));
}

TEST_F(SubjectTest, DisposeDuringEmissionStopsTheRestAndLaterValues) {
    auto a = subject->Subscribe([&](const int& value) {
        log.push_back("a:" + std::to_string(value));
        subject->Dispose();
    });
    auto b = subject->Subscribe(Recorder("b"));
    subject->OnNext(1);
    subject->OnNext(2);
    // Subscribing to a disposed subject must not throw, but the new callback hears nothing and
    // HasObservers stays false.
    auto late = subject->Subscribe(Recorder("late"));
    subject->OnNext(3);

    EXPECT_THAT(log, ElementsAre("a:1"));
    EXPECT_TRUE(subject->IsDisposed());
    EXPECT_FALSE(subject->HasObservers());
}

TEST_F(SubjectTest, SubjectDestroyedByItsOwnSubscriberFinishesSafely) {
    auto a = subject->Subscribe([&](const int& value) {
        log.push_back("a:" + std::to_string(value));
        // Drops the fixture's reference while OnNext is still on the stack, so the emission has to
        // survive losing it and must skip b.
        subject.reset();
    });
    auto b = subject->Subscribe(Recorder("b"));
    subject->OnNext(1);

    EXPECT_EQ(subject, nullptr);
    EXPECT_THAT(log, ElementsAre("a:1"));
    a->Dispose();
    b->Dispose();
}

TEST_F(SubjectTest, SubscriptionOutlivingTheSubjectReleasesItsCallback) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    auto subscription = subject->Subscribe([token](const int&) {});
    // From here the callback's captured copy is the token's sole owner.
    token.reset();
    subject.reset();

    EXPECT_TRUE(watch.expired());
    subscription->Dispose();
    subscription->Dispose();
}

TEST_F(SubjectTest, DisposingASubscriptionReleasesItsCallbackEvenWhileTheHandleIsKept) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    auto subscription = subject->Subscribe([token](const int&) {});
    token.reset();
    subscription->Dispose();

    EXPECT_TRUE(watch.expired());
}

TEST_F(SubjectTest, CallbackReleasedAfterSelfDisposalDuringEmissionOnceItEnds) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    DisposablePtr self;
    // Starts as true so that a callback that never ran would fail the check below.
    bool expiredInside = true;
    self = subject->Subscribe([&, token](const int&) {
        self->Dispose();
        // The running callback still owns its captures, so disposal may release them only after
        // the call returns.
        expiredInside = watch.expired();
    });
    token.reset();
    subject->OnNext(1);

    EXPECT_FALSE(expiredInside);
    EXPECT_TRUE(watch.expired());
}

TEST_F(SubjectTest, ThrowingSubscriberLeavesTheSubjectUsable) {
    DisposablePtr thrower = subject->Subscribe([](const int& value) {
        if (value == 1) throw std::runtime_error("boom");
    });
    auto other = subject->Subscribe(Recorder("other"));
    // The exception passes out through OnNext and ends that emission, so the other subscriber
    // never hears 1.
    EXPECT_THROW(subject->OnNext(1), std::runtime_error);
    thrower->Dispose();
    subject->OnNext(2);

    EXPECT_THAT(log, ElementsAre("other:2"));
    EXPECT_TRUE(subject->HasObservers());
}

TEST_F(SubjectTest, EmptyCallbackIsRejected) {
    EXPECT_THROW(subject->Subscribe(nullptr), std::invalid_argument);
    EXPECT_FALSE(subject->HasObservers());
}

TEST(SubjectUnitTest, CarriesUnitPulses) {
    // Lives on the stack, which shows that a subject works without a shared owner.
    Subject<Unit> pulses;
    int count = 0;
    auto subscription = pulses.Subscribe([&](const Unit&) { ++count; });
    pulses.OnNext({});
    pulses.OnNext({});
    EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace engine::rx
