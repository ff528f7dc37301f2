/*
 * Pins down how a cancellation source, its tokens and the callbacks registered on them behave
 * together. Cancel runs the remaining callbacks inside the call, in the order of registration,
 * while Dispose drops them without running them. Source and tokens share one state, which is why a
 * token can still be read after its source is gone. Further tests let callbacks throw, free the
 * source or dispose one another in the middle of a cancellation, and check when a linked source
 * follows its parents.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/task/CancellationToken.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/OperationCanceledException.h"

namespace engine::task {
namespace {

TEST(CancellationTest, CancelRunsEachCallbackOnceInOrderInsideTheCall) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    std::vector<int> calls;
    auto first = token.Register([&] { calls.push_back(1); });
    auto second = token.Register([&] { calls.push_back(2); });
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());

    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // A repeated Cancel must not run the callbacks again, so the list stays at two entries.
    source.Cancel();
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);

    token.Register([&] { calls.push_back(3); });
    EXPECT_EQ(calls.back(), 3) << "a callback registered after cancellation runs at once";
}

// Callbacks are kept in place when small and in pooled memory when large; either way a callback
// runs once and what it holds is released as soon as its registration ends or it has run.
TEST(CancellationTest, SmallAndLargeCallbacksRunOnceAndReleaseWhatTheyHold) {
    struct Case {
        const char* name;
        bool large;
        bool disposeFirst;
    };
    for (const Case c : {Case{"small, cancelled", false, false}, Case{"small, disposed", false, true},
                         Case{"large, cancelled", true, false}, Case{"large, disposed", true, true}}) {
        SCOPED_TRACE(c.name);
        CancellationTokenSource source;
        auto held = std::make_shared<int>(0);
        // The 32 ints make the captures of the large callback far bigger than the single
        // shared_ptr of the small one. The last element is 1, so both variants add 1 to *held and
        // share one expected value, and reading it shows that the array arrived whole.
        std::array<int, 32> padding{};
        padding[31] = 1;
        rx::DisposablePtr registration =
            c.large ? source.Token().Register([held, padding] { *held += padding[31]; })
                    : source.Token().Register([held] { *held += 1; });
        // The two owners are the local `held` and the copy inside the registered callback.
        EXPECT_EQ(held.use_count(), 2);
        if (c.disposeFirst) registration->Dispose();
        source.Cancel();
        // This is either a Dispose after the callback has run or a second Dispose; in both cases
        // it must change nothing.
        registration->Dispose();
        EXPECT_EQ(*held, c.disposeFirst ? 0 : 1);
        // `registration` is still alive here, so the captures were released by the run or by
        // Dispose and not by the destruction of the handle.
        EXPECT_EQ(held.use_count(), 1) << "the callback's captures are gone";
    }
}

TEST(CancellationTest, DisposedRegistrationDoesNotRunEvenWhenDisposedByAnEarlierCallback) {
    CancellationTokenSource source;
    std::vector<std::string> calls;
    auto before = source.Token().Register([&] { calls.push_back("before"); });
    before->Dispose();
    // The second owner goes away while the first callback runs: its callback must not run after.
    rx::DisposablePtr second;
    // The lambda refers to `second` by reference because that registration is made only
    // afterwards. It has to be set before Cancel, or the callback would dereference a null
    // pointer.
    auto first = source.Token().Register([&] {
        calls.push_back("first");
        second->Dispose();
    });
    second = source.Token().Register([&] { calls.push_back("second"); });
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

// A started cancellation finishes: later callbacks still run when an earlier one frees the source.
TEST(CancellationTest, CallbackMayDestroyTheSourceWhileItCancels) {
    auto source = std::make_unique<CancellationTokenSource>();
    CancellationToken token = source->Token();
    int later = 0;
    // This destroys the source while its own Cancel is still on the stack, so the state being
    // walked must not die with the source. The returned registrations are dropped in both calls,
    // which does not unregister the callbacks.
    token.Register([&] { source.reset(); });
    token.Register([&] { ++later; });
    source->Cancel();
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(token.IsCancellationRequested());
}

TEST(CancellationTest, AllCallbacksRunBeforeTheFirstErrorIsRethrown) {
    CancellationTokenSource source;
    int ran = 0;
    source.Token().Register([] { throw std::runtime_error("first"); });
    source.Token().Register([] { throw std::logic_error("second"); });
    source.Token().Register([&] { ++ran; });
    // runtime_error and logic_error are unrelated types, so this check tells which of the two
    // errors left Cancel: the one thrown first.
    EXPECT_THROW(source.Cancel(), std::runtime_error);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(source.IsCancellationRequested());
}

struct LifetimeCase {
    const char* name;
    bool cancel;
    bool tokenAfterDispose;  // take the token from the already disposed source
    bool destroySource;
};

// GoogleTest finds this function by argument-dependent lookup and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const LifetimeCase& param, std::ostream* os) { *os << param.name; }

class CancellationLifetimeTest : public ::testing::TestWithParam<LifetimeCase> {};

// Tokens share the state with their source: they stay readable, and keep what they read, after the
// source is disposed or destroyed.
TEST_P(CancellationLifetimeTest, TokenOutlivesItsSource) {
    const auto& param = GetParam();
    auto source = std::make_unique<CancellationTokenSource>();
    // One of the two conditional assignments below replaces this token, either before or after
    // Dispose.
    CancellationToken token;
    if (!param.tokenAfterDispose) token = source->Token();
    if (param.cancel) source->Cancel();
    source->Dispose();
    EXPECT_TRUE(source->IsDisposed());
    if (param.tokenAfterDispose) token = source->Token();
    if (param.destroySource) source.reset();

    EXPECT_EQ(token.IsCancellationRequested(), param.cancel);
    // Once the source is disposed its state can no longer change, so a token can be canceled only
    // if it already was, and both properties give the same value.
    EXPECT_EQ(token.CanBeCanceled(), param.cancel);
    int ran = 0;
    token.Register([&] { ++ran; });
    // In a cancelled state Register runs the callback inside the call; in a disposed, uncancelled
    // one the callback does not run.
    EXPECT_EQ(ran, param.cancel ? 1 : 0);
    if (source) {
        source->Cancel();
        EXPECT_EQ(token.IsCancellationRequested(), param.cancel) << "Cancel after Dispose does nothing";
    }
}

// The lambda at the end turns each name into part of a test name, so the names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Lifetimes, CancellationLifetimeTest,
                         ::testing::Values(LifetimeCase{"CancelledThenDisposed", true, false, false},
                                           LifetimeCase{"CancelledTokenTakenAfterDispose", true, true, false},
                                           LifetimeCase{"CancelledSourceDestroyed", true, true, true},
                                           LifetimeCase{"DisposedUncancelled", false, false, false},
                                           LifetimeCase{"UncancelledTokenTakenAfterDispose", false, true,
                                                        false},
                                           LifetimeCase{"UncancelledSourceDestroyed", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CancellationTest, DisposeDropsCallbacksWithoutRunningThem) {
    auto captured = std::make_shared<int>(0);
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    token.Register([captured] { ++*captured; });
    EXPECT_EQ(captured.use_count(), 2);
    source.Dispose();
    // The token is still alive and shares the state, so the captures must be released by Dispose
    // itself; otherwise they could last as long as the token.
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_EQ(*captured, 0);
    EXPECT_FALSE(token.IsCancellationRequested());
}

TEST(CancellationTest, NoneNeverCancels) {
    CancellationToken none = CancellationToken::None();
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    int ran = 0;
    auto registration = none.Register([&] { ++ran; });
    // Even a token that cannot cancel returns a registration, so callers can dispose it without a
    // null check.
    ASSERT_NE(registration, nullptr);
    registration->Dispose();
    EXPECT_EQ(ran, 0);
}

TEST(CancellationTest, LinkedSourceFollowsAnyParentUntilDisposed) {
    CancellationTokenSource parentA;
    CancellationTokenSource parentB;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource({parentA.Token(), parentB.Token()});
    // One cancelled parent is enough; parentA stays uncancelled throughout.
    parentB.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());

    CancellationTokenSource parentC;
    auto unlinked = CancellationTokenSource::CreateLinkedTokenSource({parentC.Token()});
    // Dispose cuts the link, so the later Cancel of parentC does not reach this source.
    unlinked.Dispose();
    parentC.Cancel();
    EXPECT_FALSE(unlinked.IsCancellationRequested());

    {
        auto dropped = CancellationTokenSource::CreateLinkedTokenSource({parentB.Token()});
        EXPECT_TRUE(dropped.IsCancellationRequested()) << "linked to an already cancelled token";
    }
    CancellationTokenSource parentD;
    { auto gone = CancellationTokenSource::CreateLinkedTokenSource({parentD.Token()}); }
    // The linked source is already destroyed while its parent lives on, so the parent must not
    // call into it any more.
    EXPECT_NO_THROW(parentD.Cancel());
}

}  // namespace
}  // namespace engine::task
