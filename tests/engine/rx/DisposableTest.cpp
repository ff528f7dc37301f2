/*
 * Checks the disposables that own others, a composite of many and a serial slot for one, and the
 * action they are built on. Items from the fixture append their name to a log when disposed, so
 * the log shows both which were disposed and in what order. Once a container is disposed it stays
 * so: anything handed to it later is disposed at once and not kept.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/SerialDisposable.h"

namespace engine::rx {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shared by both container suites through aliases; each test gets a new fixture and so starts with
// an empty log.
class DisposalLog : public ::testing::Test {
  protected:
    // The action captures this, so an item must be disposed while the fixture is alive. Items held
    // by locals of a test body meet that, since the body ends first.
    DisposablePtr Item(std::string name) {
        return Disposable::Create([this, name] { log.push_back(name); });
    }
    std::vector<std::string> log;
};

using CompositeDisposableTest = DisposalLog;

TEST_F(CompositeDisposableTest, DisposesMembersOnceInInsertionOrder) {
    CompositeDisposable composite;
    composite.Add(Item("a"));
    composite.Add(Item("b"));
    composite.Add(Item("c"));
    EXPECT_EQ(composite.Count(), 3u);

    composite.Dispose();
    // The repeated call must add nothing to the log.
    composite.Dispose();

    EXPECT_THAT(log, ElementsAre("a", "b", "c"));
    EXPECT_TRUE(composite.IsDisposed());
    EXPECT_EQ(composite.Count(), 0u);
}

TEST_F(CompositeDisposableTest, ItemAddedAfterDisposeIsDisposedAtOnceAndNotKept) {
    CompositeDisposable composite;
    composite.Dispose();
    composite.Add(Item("late"));

    EXPECT_THAT(log, ElementsAre("late"));
    EXPECT_EQ(composite.Count(), 0u);
}

TEST_F(CompositeDisposableTest, NullItemIsRejected) {
    CompositeDisposable composite;
    EXPECT_THROW(composite.Add(nullptr), std::invalid_argument);
    // The failed Add leaves the composite as it was.
    EXPECT_EQ(composite.Count(), 0u);
}

TEST_F(CompositeDisposableTest, ClearDisposesInOrderAndKeepsTheCompositeUsable) {
    CompositeDisposable composite;
    composite.Add(Item("a"));
    composite.Add(Item("b"));
    // Clear empties the composite like Dispose does but leaves it open, so the later "c" is kept
    // and not disposed on arrival.
    composite.Clear();
    EXPECT_THAT(log, ElementsAre("a", "b"));
    EXPECT_FALSE(composite.IsDisposed());

    composite.Add(Item("c"));
    EXPECT_EQ(composite.Count(), 1u);
    EXPECT_THAT(log, ElementsAre("a", "b"));
    composite.Dispose();
    EXPECT_THAT(log, ElementsAre("a", "b", "c"));
}

TEST_F(CompositeDisposableTest, RemoveDisposesTheMemberAndReportsWhetherItWasOne) {
    CompositeDisposable composite;
    // Kept in a variable because Remove needs the very same object to find the member.
    auto a = Item("a");
    composite.Add(a);
    composite.Add(Item("b"));

    EXPECT_TRUE(composite.Remove(a));
    EXPECT_FALSE(composite.Remove(a));
    // An item that is not a member is left alone: its name never reaches the log.
    EXPECT_FALSE(composite.Remove(Item("stranger")));
    EXPECT_THAT(log, ElementsAre("a"));
    EXPECT_EQ(composite.Count(), 1u);
    composite.Dispose();
    EXPECT_THAT(log, ElementsAre("a", "b"));
}

TEST_F(CompositeDisposableTest, MemberAddingToTheCompositeDuringDisposalGetsDisposedToo) {
    CompositeDisposable composite;
    // The composite already counts as disposed while its members run, so "added" is disposed
    // inside Add, ahead of "next". The nested Clear must neither dispose "next" early nor dispose
    // it twice.
    composite.Add(Disposable::Create([&] {
        log.push_back("adder");
        composite.Add(Item("added"));
        composite.Clear();
    }));
    composite.Add(Item("next"));
    composite.Dispose();

    EXPECT_THAT(log, ElementsAre("adder", "added", "next"));
    EXPECT_EQ(composite.Count(), 0u);
}

TEST_F(CompositeDisposableTest, MemberAddingDuringClearIsKept) {
    CompositeDisposable composite;
    // During Clear the composite is still open, so the new item joins it and is not swept up by
    // the Clear in progress.
    composite.Add(Disposable::Create([&] { composite.Add(Item("kept")); }));
    composite.Clear();

    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(composite.Count(), 1u);
    composite.Dispose();
    EXPECT_THAT(log, ElementsAre("kept"));
}

TEST_F(CompositeDisposableTest, ThrowingMemberDoesNotStopTheOthers) {
    CompositeDisposable composite;
    composite.Add(Disposable::Create([] { throw std::runtime_error("first"); }));
    composite.Add(Item("b"));
    // The exception reaches the caller only after the remaining members have been disposed, as the
    // logged "b" shows.
    EXPECT_THROW(composite.Dispose(), std::runtime_error);
    EXPECT_THAT(log, ElementsAre("b"));
    EXPECT_TRUE(composite.IsDisposed());
}

using SerialDisposableTest = DisposalLog;

TEST_F(SerialDisposableTest, ReplacingDisposesThePreviousOnly) {
    SerialDisposable serial;
    auto a = Item("a");
    serial.SetDisposable(a);
    EXPECT_EQ(serial.Disposable(), a);
    serial.SetDisposable(Item("b"));
    EXPECT_THAT(log, ElementsAre("a"));
    // Null is allowed here, unlike in a composite: it disposes the current item and leaves the
    // slot empty.
    serial.SetDisposable(nullptr);
    EXPECT_THAT(log, ElementsAre("a", "b"));
    EXPECT_EQ(serial.Disposable(), nullptr);
}

TEST_F(SerialDisposableTest, AfterDisposeANewOneIsDisposedAtOnce) {
    SerialDisposable serial;
    serial.SetDisposable(Item("a"));
    serial.Dispose();
    serial.Dispose();
    // The slot is closed for good, so the item is disposed on arrival and the slot stays empty.
    serial.SetDisposable(Item("late"));

    EXPECT_THAT(log, ElementsAre("a", "late"));
    EXPECT_TRUE(serial.IsDisposed());
    EXPECT_EQ(serial.Disposable(), nullptr);
}

TEST(ActionDisposableTest, RunsItsActionOnlyOnce) {
    int runs = 0;
    auto disposable = Disposable::Create([&] { ++runs; });
    disposable->Dispose();
    disposable->Dispose();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace engine::rx
