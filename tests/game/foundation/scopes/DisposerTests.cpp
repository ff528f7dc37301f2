/*
 * Checks the lifetime rules of Disposer and TransientDisposer with members that add a line to
 * _events when they are disposed. A Disposer ends once, while a TransientDisposer under a parent
 * can be cleared again and again, each Clear closing one generation of token and members and
 * opening the next. Ending or clearing a parent also ends the scopes nested in it. Where the order
 * of cancelling and disposing matters, the member also writes down whether the token was cancelled
 * at that moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/foundation/scopes/TransientDisposer.h"

namespace qf {
namespace {

namespace Disposable = engine::rx::Disposable;
using engine::rx::DisposablePtr;

// Records each disposal with the scope's token state at that moment.
class ScopeTest : public ::testing::Test {
  protected:
    // Holds the scope by reference and asks for its token at disposal, not at creation. The scope
    // must therefore still exist when the member is disposed.
    DisposablePtr Member(const std::string& name, const IDisposer& scope) {
        return Disposable::Create([this, name, &scope] {
            _events.push_back(name +
                              (scope.CancellationToken().IsCancellationRequested() ? " cancelled" : " live"));
        });
    }
    DisposablePtr Member(const std::string& name) {
        return Disposable::Create([this, name] { _events.push_back(name); });
    }

    std::vector<std::string> _events;
};

TEST_F(ScopeTest, DisposeCancelsTokenThenDisposesMembersInOrder) {
    Disposer scope;
    // Taken before Dispose, to show that a token already handed out sees the cancellation too.
    const auto token = scope.CancellationToken();
    for (const char* name : {"a", "b", "c"}) scope.Add(Member(name, scope));

    scope.Dispose();

    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(_events, (std::vector<std::string>{"a cancelled", "b cancelled", "c cancelled"}));
    EXPECT_TRUE(scope.IsDisposed());
}

TEST_F(ScopeTest, AddAfterDisposeDisposesAtOnceAndOnlyOnce) {
    Disposer scope;
    scope.Dispose();

    // An ended scope cannot keep a member for later, so it disposes it on the spot. The second
    // Dispose below must not reach it again.
    scope.Add(Member("late"));
    EXPECT_EQ(_events, std::vector<std::string>{"late"});

    scope.Dispose();
    EXPECT_EQ(_events, std::vector<std::string>{"late"});
}

TEST_F(ScopeTest, MemberAddedWhileScopeEndsIsDisposedAtOnce) {
    Disposer scope;
    // This member adds another while the scope is being disposed. The new one is disposed inside
    // Add, which is why it is listed before "second" and not at the end.
    scope.Add(Disposable::Create([&] { scope.Add(Member("added during dispose")); }));
    scope.Add(Member("second"));

    scope.Dispose();

    EXPECT_EQ(_events, (std::vector<std::string>{"added during dispose", "second"}));
}

TEST_F(ScopeTest, NullMemberThrowsWhetherLiveOrDisposed) {
    Disposer scope;
    EXPECT_THROW(scope.Add(nullptr), std::invalid_argument);
    scope.Dispose();
    // Null is refused before the disposed state matters, so a wrong call does not go unnoticed
    // just because the scope has ended.
    EXPECT_THROW(scope.Add(nullptr), std::invalid_argument);
}

TEST_F(ScopeTest, TokenOfDisposedScopeReadsCancelled) {
    Disposer scope;
    scope.Dispose();
    EXPECT_TRUE(scope.CancellationToken().IsCancellationRequested());
}

TEST_F(ScopeTest, ThrowingMemberDoesNotStopTheOthers) {
    Disposer scope;
    scope.Add(Disposable::Create([] { throw std::runtime_error("member failed"); }));
    scope.Add(Member("after"));

    // The error reaches the caller, but after the remaining members have had their turn and the
    // scope counts as disposed.
    EXPECT_THROW(scope.Dispose(), std::runtime_error);

    EXPECT_EQ(_events, std::vector<std::string>{"after"});
    EXPECT_TRUE(scope.IsDisposed());
}

TEST_F(ScopeTest, ClearEndsOneGenerationOfTokenAndMembers) {
    auto parent = std::make_shared<Disposer>();
    auto scope = TransientDisposer::Create(parent);

    const auto firstToken = scope->CancellationToken();
    scope->Add(Member("first", *scope));
    scope->Clear();

    EXPECT_TRUE(firstToken.IsCancellationRequested());
    EXPECT_FALSE(scope->CancellationToken().IsCancellationRequested());
    // "cancelled" shows the order inside Clear: members are disposed while the old token is still
    // the scope's current one. With the new token in place first, the entry would read "first
    // live".
    EXPECT_EQ(_events, std::vector<std::string>{"first cancelled"});

    const auto secondToken = scope->CancellationToken();
    scope->Add(Member("second", *scope));
    scope->Clear();
    scope->Add(Member("third", *scope));

    EXPECT_TRUE(secondToken.IsCancellationRequested());
    // "third" was added after the last Clear, so it belongs to the open generation and waits for
    // the parent's end.
    EXPECT_EQ(_events, (std::vector<std::string>{"first cancelled", "second cancelled"}));

    parent->Dispose();
    EXPECT_EQ(_events, (std::vector<std::string>{"first cancelled", "second cancelled", "third cancelled"}));
}

TEST_F(ScopeTest, CancelEndsTheTokenButKeepsTheMembersUntilTheNextClear) {
    auto parent = std::make_shared<Disposer>();
    auto scope = TransientDisposer::Create(parent);
    const auto token = scope->CancellationToken();
    scope->Add(Member("member"));

    // Cancel touches the token alone. The member stays, and the scope keeps its cancelled token
    // until Clear issues a new one.
    scope->Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(_events.empty());

    scope->Clear();
    EXPECT_EQ(_events, std::vector<std::string>{"member"});
    EXPECT_FALSE(scope->CancellationToken().IsCancellationRequested());

    parent->Dispose();
    EXPECT_NO_THROW(scope->Cancel());
}

TEST_F(ScopeTest, ParentDisposesClearedTransientScopes) {
    auto parent = std::make_shared<Disposer>();
    auto scope = TransientDisposer::Create(parent);
    // Clearing must not detach the scope from its parent: the generation opened here still has to
    // end with the parent.
    scope->Clear();
    const auto token = scope->CancellationToken();
    scope->Add(Member("member", *scope));

    parent->Dispose();

    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(_events, std::vector<std::string>{"member cancelled"});
    // The handle is an interface pointer, so it is cast to Disposer to read IsDisposed.
    EXPECT_TRUE(std::dynamic_pointer_cast<Disposer>(scope)->IsDisposed());
}

TEST_F(ScopeTest, DisposedTransientScopeLeavesItsParent) {
    auto parent = std::make_shared<Disposer>();
    std::weak_ptr<ITransientDisposer> weak;
    {
        auto scope = TransientDisposer::Create(parent);
        weak = scope;
        scope->Add(Member("member"));
        std::dynamic_pointer_cast<engine::rx::IDisposable>(scope)->Dispose();
    }
    // The local pointer is gone, so an expired weak pointer proves that the parent let go of the
    // child when it was disposed. A long-lived parent would otherwise pile up ended children.
    EXPECT_TRUE(weak.expired()) << "the parent still holds a disposed child scope";

    parent->Add(Member("sibling"));
    parent->Dispose();
    EXPECT_EQ(_events, (std::vector<std::string>{"member", "sibling"}));
}

TEST_F(ScopeTest, ScopeUnderDisposedParentStartsDisposed) {
    auto parent = std::make_shared<Disposer>();
    parent->Dispose();

    // Creating a scope under an ended parent does not fail; it yields a scope that has ended
    // already, so late members are disposed at once.
    auto scope = TransientDisposer::Create(parent);
    scope->Add(Member("member"));

    EXPECT_EQ(_events, std::vector<std::string>{"member"});
    EXPECT_TRUE(scope->CancellationToken().IsCancellationRequested());
}

TEST_F(ScopeTest, ClearingAParentScopeEndsNestedScopes) {
    auto root = std::make_shared<Disposer>();
    auto outer = TransientDisposer::Create(root);
    // inner registers with outer here, ahead of the "outer" member added below, and the expected
    // order of events follows from that.
    auto inner = TransientDisposer::Create(outer);
    inner->Add(Member("inner"));
    outer->Add(Member("outer"));

    outer->Clear();
    EXPECT_EQ(_events, (std::vector<std::string>{"inner", "outer"}));

    // The ended inner scope must not be disposed a second time.
    root->Dispose();
    EXPECT_EQ(_events, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(ScopeTest, SecondDisposeAndClearAfterDisposeDoNothing) {
    auto parent = std::make_shared<Disposer>();
    auto scope = TransientDisposer::Create(parent);
    scope->Add(Member("member"));
    auto disposable = std::dynamic_pointer_cast<engine::rx::IDisposable>(scope);

    disposable->Dispose();
    EXPECT_NO_THROW(disposable->Dispose());
    // Clear must not bring an ended scope back to life: the token read below is still the
    // cancelled one, not that of a new generation.
    EXPECT_NO_THROW(scope->Clear());

    EXPECT_EQ(_events, std::vector<std::string>{"member"});
    EXPECT_TRUE(scope->CancellationToken().IsCancellationRequested());
}

TEST_F(ScopeTest, OnDisposalRunsOnceAtTheEndOfItsGeneration) {
    struct Case {
        const char* name;
        bool disposeFirst;
        bool clear;
        // This is 1 when the scope has ended before the callback is registered, since there is no
        // later end to wait for.
        int expectedAfterRegistration;
        int expectedAfterEnd;
    };
    const Case cases[] = {
        {"runs at dispose", false, false, 0, 1},
        {"runs at clear", false, true, 0, 1},
        {"runs at once when disposed", true, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = std::make_shared<Disposer>();
        auto scope = TransientDisposer::Create(parent);
        if (c.disposeFirst) parent->Dispose();

        int runs = 0;
        OnDisposal(std::static_pointer_cast<IDisposer>(scope), [&] { ++runs; });
        EXPECT_EQ(runs, c.expectedAfterRegistration);

        if (c.clear) scope->Clear();
        // Both calls run for each row, also where the generation is over already, so a callback
        // that ran twice would show up as 2. In the clear row the count is 0 after registration, 1
        // after Clear, and still 1 here.
        parent->Dispose();
        scope->Clear();
        EXPECT_EQ(runs, c.expectedAfterEnd);
    }
}

TEST_F(ScopeTest, AddToRegistersAndReturnsItsArgument) {
    auto scope = std::make_shared<Disposer>();
    auto composite = std::make_shared<engine::rx::CompositeDisposable>();
    composite->Add(Member("inside composite"));

    // The written-out type is part of the check: a shared_ptr to a base type would not convert to
    // it, so AddTo has to keep the type of its argument.
    std::shared_ptr<engine::rx::CompositeDisposable> returned = AddTo(composite, scope);
    EXPECT_EQ(returned, composite);

    DisposablePtr subscription = DisposerExtensions::AddTo(Member("subscription"), *scope);
    EXPECT_NE(subscription, nullptr);

    scope->Dispose();
    // The composite was added first and passes the disposal on to its own member, which puts
    // "inside composite" ahead of "subscription".
    EXPECT_EQ(_events, (std::vector<std::string>{"inside composite", "subscription"}));
    EXPECT_TRUE(composite->IsDisposed());
}

}  // namespace
}  // namespace qf
