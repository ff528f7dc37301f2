/*
 * Drives StateMachine<TestState> through scripted changes and compares the exact order of the
 * driver calls. A Journal shared through the container works both ways: drivers log into it, and
 * read from it whether to wait, throw or request another state. Tables of cases feed parameterized
 * fixtures, whose dispatcher supplies the ticks and whose logger shows whether a routine failed.
 * One transition runs at a time; a request made meanwhile is remembered, and the latest one
 * counts. Behaviour has to be set in the journal before the change or tick that depends on it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/foundation/statemachine/StateMachine.h"
#include "game/foundation/statemachine/StateMachineBuilder.h"
#include "tests/game/foundation/FoundationTestDoubles.h"

namespace qf {
namespace {

using doubles::FakeDispatcher;
using doubles::RecordingLogger;
using engine::task::Task;
using engine::task::TaskCompletionSource;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

enum class TestState { Idle = 0, Walk = 1, Run = 2, Hidden = 7 };

// These names are part of the expected journal entries and of the machine's messages about unknown
// states, so a changed name breaks both.
std::string ToString(TestState state) {
    switch (state) {
        case TestState::Idle:
            return "Idle";
        case TestState::Walk:
            return "Walk";
        case TestState::Run:
            return "Run";
        case TestState::Hidden:
            return "Hidden";
    }
    return "?";
}

// What the drivers did, in order, and how the test wants them to behave.
struct Journal {
    void Add(std::string entry) { Entries.push_back(std::move(entry)); }

    std::vector<std::string> Entries;
    std::vector<std::string> Created;
    // Strong references, so the journal keeps the machines alive until this list is cleared. A
    // test that checks their release has to clear it first.
    std::vector<std::shared_ptr<StateMachine<TestState>>> MachinesGiven;
    // A state listed here has its Enter held until its gate completes; a state not listed runs
    // straight through. A completed gate stays open, so entering the state a second time does not
    // wait.
    std::map<TestState, TaskCompletionSource<>> EnterGates;
    std::map<TestState, TaskCompletionSource<>> ExitGates;
    // Key is the state whose Enter makes the request, value the state it asks for.
    std::map<TestState, TestState> ChangeOnEnter;
    std::map<TestState, TestState> ChangeOnUpdate;
    // The state whose Enter throws, or none. A driver compares it with its own state, so the
    // others are unaffected.
    std::optional<TestState> ThrowOnEnter;
    std::optional<TestState> ThrowOnExit;
    // Routines that wait until their own state's scope ends, as a search or a patrol does.
    std::set<TestState> EnterUntilScopeEnds;
    std::set<TestState> ExitUntilScopeEnds;
};

// Ends, as cancelled, when the scope's token is cancelled.
Task<> UntilScopeEnds(const std::shared_ptr<IDisposer>& scope) {
    TaskCompletionSource<> ended;
    // Registers on the token rather than as a member of the scope, because a request for another
    // state cancels the token first and disposes the members later. The callback holds its own
    // copy of the source.
    auto registration = scope->CancellationToken().Register([ended]() mutable { ended.TrySetCanceled(); });
    auto wait = ended.Task();
    // The wait ends as cancelled, not as completed, so the caller's lines after its own co_await
    // are skipped. That is why such routines leave no "Entered" or "Exited" entry.
    co_await wait;
}

// A template so that each state has a driver type of its own, as AddState takes the driver by
// type.
template <TestState S>
class TestDriver : public StateDriver<TestState> {
  public:
    // The machine comes from the Build call and the journal from the container. Both are noted at
    // once, so the construction order can be checked before any state is entered.
    TestDriver(const std::shared_ptr<StateMachine<TestState>>& stateMachine, std::shared_ptr<Journal> journal)
        : StateDriver<TestState>(stateMachine), _journal(std::move(journal)) {
        _journal->Created.push_back(ToString(S));
        _journal->MachinesGiven.push_back(stateMachine);
    }

    Task<> Enter() override {
        // With this copy, the lines after a co_await and the ScopeEnded callback reach the journal
        // without going through the driver.
        std::shared_ptr<Journal> journal = _journal;
        journal->Add(ToString(S) + ".Enter");
        // Registered before anything that can throw or wait, so the end of the scope is logged for
        // a failed or interrupted Enter as well.
        OnDisposal(Disposer(), [journal] { journal->Add(ToString(S) + ".ScopeEnded"); });
        if (journal->ThrowOnEnter == S) throw std::runtime_error("enter broke");
        if (auto change = journal->ChangeOnEnter.find(S); change != journal->ChangeOnEnter.end()) {
            // The machine merely notes a request made during this Enter. Control comes back here,
            // and "Entered" is logged before the exit starts.
            ChangeState(change->second);
        }
        if (auto gate = journal->EnterGates.find(S); gate != journal->EnterGates.end()) {
            auto wait = gate->second.Task();
            co_await wait;
        }
        if (journal->EnterUntilScopeEnds.contains(S)) {
            auto wait = UntilScopeEnds(Disposer());
            co_await wait;
        }
        // Reached when nothing above threw or was cancelled, so a missing "Entered" marks a
        // routine that was cut short.
        journal->Add(ToString(S) + ".Entered");
    }

    // Registers no ScopeEnded callback, since the scope from Enter is still open here. It closes
    // after this routine, so "Exited" normally stands before "ScopeEnded".
    Task<> Exit() override {
        std::shared_ptr<Journal> journal = _journal;
        journal->Add(ToString(S) + ".Exit");
        if (journal->ThrowOnExit == S) throw std::runtime_error("exit broke");
        if (auto gate = journal->ExitGates.find(S); gate != journal->ExitGates.end()) {
            auto wait = gate->second.Task();
            co_await wait;
        }
        if (journal->ExitUntilScopeEnds.contains(S)) {
            auto wait = UntilScopeEnds(Disposer());
            co_await wait;
        }
        journal->Add(ToString(S) + ".Exited");
    }

    void Update() override {
        _journal->Add(ToString(S) + ".Update");
        if (auto change = _journal->ChangeOnUpdate.find(S); change != _journal->ChangeOnUpdate.end()) {
            // With no routine running, the request starts the exit at once, inside the same tick.
            // The log line above therefore has to come first.
            ChangeState(change->second);
        }
    }

    void LateUpdate() override { _journal->Add(ToString(S) + ".LateUpdate"); }

  private:
    std::shared_ptr<Journal> _journal;
};

class StateMachineTest : public ::testing::Test {
  public:
    StateMachineTest() {
        _container->BindInstance(_journal);
        _container->Bind<IDispatcher>().FromInstance(_dispatcher);
        _container->Bind<ILogger>().FromInstance(_logger);
        // AsSingle makes repeated Resolve calls return the same builder. The test that builds a
        // second, empty machine depends on it.
        _container->Bind<IStateMachineBuilder<TestState>>().To<StateMachineBuilder<TestState>>().AsSingle();
    }

    // The order matters: gates open first, while the owner scope and the journal can still serve
    // the transitions that resume, then the owner ends, and last the reference cycle is broken.
    // TrySetResult accepts gates that the test has completed itself.
    ~StateMachineTest() override {
        // A gate left open would leave a transition waiting past the test.
        for (auto* gates : {&_journal->EnterGates, &_journal->ExitGates}) {
            for (auto& [state, gate] : *gates) gate.TrySetResult();
        }
        _owner->Dispose();
        // The journal keeps the machines, which keep the drivers, which keep the journal.
        _journal->MachinesGiven.clear();
    }

    std::shared_ptr<IStateMachineBuilder<TestState>> Builder() {
        return _container->Resolve<IStateMachineBuilder<TestState>>();
    }

    // Leaves out Hidden, which makes it the state that a request cannot find.
    std::shared_ptr<StateMachine<TestState>> BuildThreeStates() {
        return Builder()
            ->AddState<TestDriver<TestState::Idle>>(TestState::Idle)
            .AddState<TestDriver<TestState::Walk>>(TestState::Walk)
            .AddState<TestDriver<TestState::Run>>(TestState::Run)
            .Build(_owner);
    }

    std::shared_ptr<engine::di::Container> _container = engine::di::Container::Create();
    std::shared_ptr<Journal> _journal = std::make_shared<Journal>();
    std::shared_ptr<FakeDispatcher> _dispatcher = std::make_shared<FakeDispatcher>();
    std::shared_ptr<RecordingLogger> _logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<Disposer> _owner = std::make_shared<Disposer>();
};

// One scripted run: the steps, then the journal it must produce.
struct Step {
    enum Kind { Change, OpenEnter, OpenExit, Update, LateUpdate, ReadState };
    Kind What;
    // Read by Change, OpenEnter and OpenExit; the other kinds ignore it, so their steps can leave
    // it out.
    TestState State = TestState::Idle;
};

struct Scenario {
    const char* Name;
    // While such an Enter is held, the new driver already gets its ticks: "Walk.Update" comes
    // before "Walk.Entered". This list and the next share a type, so rows with the two swapped
    // would still compile.
    std::vector<TestState> GatedEnter;
    // While such an Exit is held, State() still gives the old state and no driver is ticked. A new
    // request now simply replaces the target: with Idle held, asking for Walk and then Run enters
    // Run, and Walk never appears.
    std::vector<TestState> GatedExit;
    std::map<TestState, TestState> ChangeOnEnter;
    // The request is made during a tick of the key state. With Idle mapped to Run, the first
    // Update leaves Idle and the second one already reaches Run.
    std::map<TestState, TestState> ChangeOnUpdate;
    std::vector<Step> Steps;
    // The complete journal in order; an extra entry fails the case just as a missing one does.
    std::vector<std::string> Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const Scenario& value, std::ostream* out) { *out << value.Name; }

constexpr auto Idle = TestState::Idle;
constexpr auto Walk = TestState::Walk;
constexpr auto Run = TestState::Run;

// LatestOfTwoRequestsWins as an example: Walk's Enter is held while Run and then Idle are
// requested. Opening the gate lets Walk finish, exit and end its scope, then Idle is entered; Run
// was overwritten. If the last request names the state being entered, what came before decides:
// Walk after a request for Run leaves Walk and enters it anew, while Walk alone is dropped.
const Scenario kScenarios[] = {
    {"FirstChangeEntersWithoutExit", {}, {}, {}, {}, {{Step::Change, Idle}}, {"Idle.Enter", "Idle.Entered"}},
    {"NoTicksBeforeTheFirstChange",
     {},
     {},
     {},
     {},
     {{Step::Update}, {Step::LateUpdate}, {Step::Change, Idle}, {Step::Update}},
     {"Idle.Enter", "Idle.Entered", "Idle.Update"}},
    {"SameStateDoesNothing",
     {},
     {},
     {},
     {},
     {{Step::Change, Idle}, {Step::Change, Idle}},
     {"Idle.Enter", "Idle.Entered"}},
    {"ImmediateTransitionCompletesInsideChangeState",
     {},
     {},
     {},
     {},
     {{Step::Change, Idle}, {Step::Change, Walk}, {Step::ReadState}},
     {"Idle.Enter", "Idle.Entered", "Idle.Exit", "Idle.Exited", "Idle.ScopeEnded", "Walk.Enter",
      "Walk.Entered", "State=Walk"}},
    {"AsyncExitKeepsTheOldStateAndIsNotTicked",
     {},
     {Idle},
     {},
     {},
     {{Step::Change, Idle},
      {Step::Change, Walk},
      {Step::ReadState},
      {Step::Update},
      {Step::LateUpdate},
      {Step::OpenExit, Idle},
      {Step::Update}},
     {"Idle.Enter", "Idle.Entered", "Idle.Exit", "State=Idle", "Idle.Exited", "Idle.ScopeEnded", "Walk.Enter",
      "Walk.Entered", "Walk.Update"}},
    {"NewDriverTicksWhileItsEnterRuns",
     {Walk},
     {},
     {},
     {},
     {{Step::Change, Idle},
      {Step::Change, Walk},
      {Step::Update},
      {Step::LateUpdate},
      {Step::OpenEnter, Walk}},
     {"Idle.Enter", "Idle.Entered", "Idle.Exit", "Idle.Exited", "Idle.ScopeEnded", "Walk.Enter",
      "Walk.Update", "Walk.LateUpdate", "Walk.Entered"}},
    {"RequestDuringAsyncExitReplacesTheStateNotYetEntered",
     {},
     {Idle},
     {},
     {},
     {{Step::Change, Idle},
      {Step::Change, Walk},
      {Step::Change, Run},
      {Step::OpenExit, Idle},
      {Step::ReadState}},
     {"Idle.Enter", "Idle.Entered", "Idle.Exit", "Idle.Exited", "Idle.ScopeEnded", "Run.Enter", "Run.Entered",
      "State=Run"}},
    {"LatestOfTwoRequestsWins",
     {Walk},
     {},
     {},
     {},
     {{Step::Change, Idle},
      {Step::Change, Walk},
      {Step::Change, Run},
      {Step::Change, Idle},
      {Step::OpenEnter, Walk}},
     {"Idle.Enter", "Idle.Entered", "Idle.Exit", "Idle.Exited", "Idle.ScopeEnded", "Walk.Enter",
      "Walk.Entered", "Walk.Exit", "Walk.Exited", "Walk.ScopeEnded", "Idle.Enter", "Idle.Entered"}},
    {"RequestBackToTheStateBeingEnteredEntersItAnew",
     {Walk},
     {},
     {},
     {},
     {{Step::Change, Idle},
      {Step::Change, Walk},
      {Step::Change, Run},
      {Step::Change, Walk},
      {Step::OpenEnter, Walk}},
     {"Idle.Enter", "Idle.Entered", "Idle.Exit", "Idle.Exited", "Idle.ScopeEnded", "Walk.Enter",
      "Walk.Entered", "Walk.Exit", "Walk.Exited", "Walk.ScopeEnded", "Walk.Enter", "Walk.Entered"}},
    {"RequestForTheStateBeingEnteredAloneChangesNothing",
     {Walk},
     {},
     {},
     {},
     {{Step::Change, Idle}, {Step::Change, Walk}, {Step::Change, Walk}, {Step::OpenEnter, Walk}},
     {"Idle.Enter", "Idle.Entered", "Idle.Exit", "Idle.Exited", "Idle.ScopeEnded", "Walk.Enter",
      "Walk.Entered"}},
    {"ChangeFromInsideEnterWaitsForThatEnter",
     {},
     {},
     {{Idle, Walk}},
     {},
     {{Step::Change, Idle}},
     {"Idle.Enter", "Idle.Entered", "Idle.Exit", "Idle.Exited", "Idle.ScopeEnded", "Walk.Enter",
      "Walk.Entered"}},
    {"DriverChangesStateFromItsUpdate",
     {},
     {},
     {},
     {{Idle, Run}},
     {{Step::Change, Idle}, {Step::Update}, {Step::Update}},
     {"Idle.Enter", "Idle.Entered", "Idle.Update", "Idle.Exit", "Idle.Exited", "Idle.ScopeEnded", "Run.Enter",
      "Run.Entered", "Run.Update"}},
};

class StateMachineScenarioTest : public StateMachineTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(StateMachineScenarioTest, ProducesTheExpectedCalls) {
    const Scenario& scenario = GetParam();
    // Naming the key is enough: operator[] inserts a gate that is not completed yet. A state
    // without a gate would make at() throw in the OpenEnter step.
    for (TestState state : scenario.GatedEnter) _journal->EnterGates[state];
    for (TestState state : scenario.GatedExit) _journal->ExitGates[state];
    _journal->ChangeOnEnter = scenario.ChangeOnEnter;
    _journal->ChangeOnUpdate = scenario.ChangeOnUpdate;
    auto machine = BuildThreeStates();

    for (const Step& step : scenario.Steps) {
        switch (step.What) {
            case Step::Change:
                machine->ChangeState(step.State);
                break;
            case Step::OpenEnter:
                // Resumes the waiting routine within this call, so a following step already sees
                // the finished transition.
                _journal->EnterGates.at(step.State).SetResult();
                break;
            case Step::OpenExit:
                _journal->ExitGates.at(step.State).SetResult();
                break;
            case Step::Update:
                _dispatcher->Update->OnNext({});
                break;
            case Step::LateUpdate:
                _dispatcher->LateUpdate->OnNext({});
                break;
            case Step::ReadState:
                // Written into the journal itself, so the value is checked together with its place
                // among the driver calls.
                _journal->Add("State=" + ToString(machine->State()));
                break;
        }
    }

    EXPECT_THAT(_journal->Entries, ElementsAreArray(scenario.Expected));
    // Failures of Enter and Exit are logged rather than thrown to the caller of ChangeState, so an
    // empty log is needed to show that nothing broke.
    EXPECT_THAT(_logger->Entries(), IsEmpty());
}

// GoogleTest requires the generated names to be unique and made of letters, digits and
// underscores, which the Name of each row must respect.
INSTANTIATE_TEST_SUITE_P(Transitions, StateMachineScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.Name); });

// Drivers whose Enter or Exit waits until their own state's scope ends: only a request for
// another state can end them, and it must, or the machine stays where it is for ever.
struct ScopeWaitCase {
    const char* Name;
    std::set<TestState> EnterUntilScopeEnds;
    std::set<TestState> ExitUntilScopeEnds;
    // Made back to back with no gate to open, so a request itself has to release the routine that
    // is still waiting.
    std::vector<TestState> Requests;
    std::vector<std::string> Expected;
    // Checked apart from the journal because the last Enter may still be waiting: the third case
    // ends with "Idle.Enter" and no "Entered", yet the state is Idle.
    TestState Final;
};

void PrintTo(const ScopeWaitCase& value, std::ostream* out) { *out << value.Name; }

// In the first case the request for Run cancels Walk's token, which ends its Enter; Exit still
// runs in full before "Walk.ScopeEnded". In the second, Walk starts Idle's Exit, whose wait lasts
// until Run is requested, so Walk is never entered. In the third, one request ends both waits of a
// state: the token cancelled during Enter is still cancelled when Exit begins to wait on it.
const ScopeWaitCase kScopeWaits[] = {
    {"AnEnterWaitingOnItsScopeEndsAtTheNextRequest",
     {Walk},
     {},
     {Idle, Walk, Run},
     {"Idle.Enter", "Idle.Entered", "Idle.Exit", "Idle.Exited", "Idle.ScopeEnded", "Walk.Enter", "Walk.Exit",
      "Walk.Exited", "Walk.ScopeEnded", "Run.Enter", "Run.Entered"},
     Run},
    {"AnExitWaitingOnItsScopeEndsAndTheLatestRequestIsEntered",
     {},
     {Idle},
     {Idle, Walk, Run},
     {"Idle.Enter", "Idle.Entered", "Idle.Exit", "Idle.ScopeEnded", "Run.Enter", "Run.Entered"},
     Run},
    {"EveryStateWaitingOnItsScopeStillReachesTheLatest",
     {Idle, Walk, Run},
     {Idle, Walk, Run},
     {Idle, Walk, Run, Idle},
     {"Idle.Enter", "Idle.Exit", "Idle.ScopeEnded", "Walk.Enter", "Walk.Exit", "Walk.ScopeEnded", "Run.Enter",
      "Run.Exit", "Run.ScopeEnded", "Idle.Enter"},
     Idle},
};

class StateMachineScopeWaitTest : public StateMachineTest,
                                  public ::testing::WithParamInterface<ScopeWaitCase> {};

TEST_P(StateMachineScopeWaitTest, ARequestEndsTheRunningRoutineAndTheLatestRequestRuns) {
    const ScopeWaitCase& scenario = GetParam();
    _journal->EnterUntilScopeEnds = scenario.EnterUntilScopeEnds;
    _journal->ExitUntilScopeEnds = scenario.ExitUntilScopeEnds;
    auto machine = BuildThreeStates();

    for (TestState state : scenario.Requests) machine->ChangeState(state);

    EXPECT_THAT(_journal->Entries, ElementsAreArray(scenario.Expected));
    EXPECT_EQ(machine->State(), scenario.Final);
    EXPECT_THAT(_logger->Entries(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(ScopeWaits, StateMachineScopeWaitTest, ::testing::ValuesIn(kScopeWaits),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StateMachineTest, BuildCreatesOneDriverPerStateInOrderEachGivenTheMachine) {
    // Added in an order other than that of the enum values, so the check below tells insertion
    // order from sorting by state.
    auto machine = Builder()
                       ->AddState<TestDriver<TestState::Run>>(TestState::Run)
                       .AddState<TestDriver<TestState::Idle>>(TestState::Idle)
                       .AddState<TestDriver<TestState::Walk>>(TestState::Walk)
                       .Build(_owner);

    EXPECT_THAT(_journal->Created, ElementsAre("Run", "Idle", "Walk"));
    EXPECT_THAT(_journal->MachinesGiven, ElementsAre(machine, machine, machine));
}

TEST_F(StateMachineTest, BuildEmptiesTheBuilderForTheNextMachine) {
    auto first = BuildThreeStates();
    // Resolves the same builder again. Build took the states with it, so this machine has none and
    // its ChangeState throws, while the first machine keeps working.
    auto second = Builder()->Build(_owner);

    EXPECT_EQ(_journal->Created.size(), 3u);
    first->ChangeState(TestState::Idle);
    EXPECT_THROW(second->ChangeState(TestState::Idle), std::invalid_argument);
    auto third = BuildThreeStates();
    EXPECT_NE(third, first);
    // Three more drivers: the third machine gets new ones and does not share those of the first.
    EXPECT_EQ(_journal->Created.size(), 6u);
}

struct Marker {
    int Id = 0;
};

class DriverWithArguments : public StateDriver<TestState> {
  public:
    // The machine and the journal are supplied as for the other drivers; marker, number and label
    // come from the extra arguments of Build.
    DriverWithArguments(const std::shared_ptr<StateMachine<TestState>>& stateMachine,
                        std::shared_ptr<Journal> journal, std::shared_ptr<Marker> marker, int number,
                        const std::string& label)
        : StateDriver<TestState>(stateMachine) {
        journal->Add(label + " " + std::to_string(marker->Id) + " " + std::to_string(number));
    }
};

TEST_F(StateMachineTest, ExtraArgumentsReachEveryDriverByType) {
    auto marker = std::make_shared<Marker>(Marker{5});

    Builder()
        ->AddState<DriverWithArguments>(TestState::Idle)
        .AddState<DriverWithArguments>(TestState::Walk)
        .Build(_owner, {"guard", 12, marker});

    // The extras are passed as label, number, marker, while the constructor takes marker, number,
    // label, so they are matched by type and not by position. Two equal entries show that the
    // first driver does not use them up.
    EXPECT_THAT(_journal->Entries, ElementsAre("guard 5 12", "guard 5 12"));
}

TEST_F(StateMachineTest, AnExtraArgumentNoDriverTakesIsAnError) {
    // Builder() returns a temporary pointer. The reference outlives it because the container keeps
    // the single builder.
    auto& builder = Builder()->AddState<TestDriver<TestState::Idle>>(TestState::Idle);
    // The driver has no int parameter, so 42 is left over. The error keeps a mistaken argument
    // from vanishing unnoticed.
    EXPECT_THROW(builder.Build(_owner, {42}), engine::di::ContainerError);
}

// A state type without a name of its own is named by its number.
enum class Numbered { Zero, One };

class NumberedDriver : public StateDriver<Numbered> {
  public:
    using StateDriver<Numbered>::StateDriver;
};

// Declared ahead because the two types need each other: ErrorCase names the fixture in its
// function type, and the fixture takes ErrorCase as its parameter.
class StateMachineErrorTest;

struct ErrorCase {
    const char* Name;
    // Gets the running fixture and uses its members from outside the class, which is why
    // StateMachineTest declares them public.
    std::function<void(StateMachineErrorTest&)> Act;
    const char* Message;
};

void PrintTo(const ErrorCase& value, std::ostream* out) { *out << value.Name; }

class StateMachineErrorTest : public StateMachineTest, public ::testing::WithParamInterface<ErrorCase> {};

const ErrorCase kErrors[] = {
    {"ChangeBeforeSetup",
     [](StateMachineErrorTest& test) {
         // Made without the builder, since a machine that comes out of Build has had its states
         // configured.
         auto machine =
             std::make_shared<StateMachine<TestState>>(test._dispatcher, test._owner, test._logger);
         machine->ChangeState(TestState::Idle);
     },
     "States have not been configured"},
    {"UnknownStateIsNamedByItsToString",
     [](StateMachineErrorTest& test) { test.BuildThreeStates()->ChangeState(TestState::Hidden); },
     "No state with the name Hidden can be found"},
    {"UnknownStateWithoutToStringIsNamedByItsNumber",
     [](StateMachineErrorTest& test) {
         // The container binds a builder for TestState alone, so the one for Numbered is made by
         // hand. Zero is its single state, and the request for One is reported as 1.
         StateMachineBuilder<Numbered> builder(test._container, test._dispatcher, test._logger);
         builder.AddState<NumberedDriver>(Numbered::Zero).Build(test._owner)->ChangeState(Numbered::One);
     },
     "No state with the name 1 can be found"},
    {"StateBeforeTheFirstChange", [](StateMachineErrorTest& test) { (void)test.BuildThreeStates()->State(); },
     "State cannot be accessed before ChangeState() has been called at least once"},
    {"SecondDriverForOneState",
     [](StateMachineErrorTest& test) {
         // The driver types differ but the key is the same, and it is the key that must be unique.
         // The error comes from AddState, before any Build.
         test.Builder()
             ->AddState<TestDriver<TestState::Idle>>(TestState::Idle)
             .AddState<TestDriver<TestState::Walk>>(TestState::Idle);
     },
     "An item with the same key has already been added. Key: Idle"},
};

TEST_P(StateMachineErrorTest, ThrowsWithTheMessage) {
    // Catches std::logic_error, which also covers the std::invalid_argument of unknown states.
    // Another kind of exception escapes and fails the test.
    try {
        GetParam().Act(*this);
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        // Compares the whole text, so a reworded message has to be changed in the table too.
        EXPECT_STREQ(error.what(), GetParam().Message);
    }
}

INSTANTIATE_TEST_SUITE_P(Errors, StateMachineErrorTest, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.Name); });

struct FailureCase {
    const char* Name;
    // True makes Walk's Enter throw, false makes Idle's Exit throw; either way the change from
    // Idle to Walk is the one that breaks.
    bool FailEnter;
    const char* Message;
    std::vector<std::string> Expected;
};

void PrintTo(const FailureCase& value, std::ostream* out) { *out << value.Name; }

// The failure costs one entry and nothing more. A failed Enter lacks "Walk.Entered", but the
// machine is in Walk, ticks it and leaves it normally. A failed Exit lacks "Idle.Exited", but
// Idle's scope still ends and Walk is entered.
const FailureCase kFailures[] = {
    {"Enter",
     true,
     "Enter of state Walk failed",
     {"Idle.Enter", "Idle.Entered", "Idle.Exit", "Idle.Exited", "Idle.ScopeEnded", "Walk.Enter", "State=Walk",
      "Walk.Update", "Walk.Exit", "Walk.Exited", "Walk.ScopeEnded", "Run.Enter", "Run.Entered"}},
    {"Exit",
     false,
     "Exit of state Idle failed",
     {"Idle.Enter", "Idle.Entered", "Idle.Exit", "Idle.ScopeEnded", "Walk.Enter", "Walk.Entered",
      "State=Walk", "Walk.Update", "Walk.Exit", "Walk.Exited", "Walk.ScopeEnded", "Run.Enter",
      "Run.Entered"}},
};

class StateMachineFailureTest : public StateMachineTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StateMachineFailureTest, IsLoggedAndTheMachineGoesOn) {
    const FailureCase& failure = GetParam();
    if (failure.FailEnter) {
        _journal->ThrowOnEnter = TestState::Walk;
    } else {
        _journal->ThrowOnExit = TestState::Idle;
    }
    auto machine = BuildThreeStates();

    machine->ChangeState(TestState::Idle);
    machine->ChangeState(TestState::Walk);
    _journal->Add("State=" + ToString(machine->State()));
    _dispatcher->Update->OnNext({});
    // A further change shows that the failed routine does not leave the machine stuck in its
    // transition.
    machine->ChangeState(TestState::Run);

    EXPECT_THAT(_journal->Entries, ElementsAreArray(failure.Expected));
    // Fatal on purpose, because the lines below index the first entry.
    ASSERT_EQ(_logger->Entries().size(), 1u);
    EXPECT_EQ(_logger->Entries()[0].Kind, LogKind::Error);
    EXPECT_EQ(_logger->Entries()[0].Message, failure.Message);
    // The thrown texts are "enter broke" and "exit broke", so the shared word serves both rows and
    // shows that the exception's text reaches the log.
    EXPECT_THAT(_logger->Entries()[0].Description, HasSubstr("broke"));
    EXPECT_EQ(_logger->Tag(), "StateMachine");
}

INSTANTIATE_TEST_SUITE_P(Failures, StateMachineFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StateMachineTest, ACanceledEnterIsNotAnError) {
    _journal->EnterGates[TestState::Walk];
    auto machine = BuildThreeStates();
    machine->ChangeState(TestState::Idle);
    machine->ChangeState(TestState::Walk);

    // Ends Walk's Enter by cancellation. The machine treats that as an ordinary end, so nothing is
    // logged and the request for Run goes straight through.
    _journal->EnterGates.at(TestState::Walk).SetCanceled();
    machine->ChangeState(TestState::Run);

    EXPECT_THAT(_logger->Entries(), IsEmpty());
    EXPECT_EQ(machine->State(), TestState::Run);
}

TEST_F(StateMachineTest, EndingTheOwnerScopeEndsTheStateScopeAndTheTicks) {
    auto machine = BuildThreeStates();
    machine->ChangeState(TestState::Idle);

    _owner->Dispose();
    // The tick and the request below come after the owner's end, and neither may add an entry.
    _dispatcher->Frame();
    machine->ChangeState(TestState::Walk);

    // There is no "Idle.Exit": the owner's end closes the state scope directly, without running
    // the driver's Exit.
    EXPECT_THAT(_journal->Entries, ElementsAre("Idle.Enter", "Idle.Entered", "Idle.ScopeEnded"));
    EXPECT_EQ(machine->State(), TestState::Idle);
}

TEST_F(StateMachineTest, ATokenTakenInAStateIsCanceledWhenTheStateIsLeft) {
    auto machine = BuildThreeStates();
    machine->ChangeState(TestState::Idle);
    auto token = machine->StateDisposer()->CancellationToken();

    machine->ChangeState(TestState::Walk);

    EXPECT_TRUE(token.IsCancellationRequested());
    // The same call now yields a live token, so code has to ask for it again after a change
    // instead of keeping the old one.
    EXPECT_FALSE(machine->StateDisposer()->CancellationToken().IsCancellationRequested());
}

TEST_F(StateMachineTest, ReleasingTheMachineReleasesItsDrivers) {
    auto machine = BuildThreeStates();
    machine->ChangeState(TestState::Idle);
    std::weak_ptr<StateMachine<TestState>> weak = machine;
    // The journal holds the machine too; without this, dropping the local pointer would not
    // release it.
    _journal->MachinesGiven.clear();

    machine.reset();
    _dispatcher->Frame();

    // Holds only if neither the dispatcher subscription nor the drivers own the machine.
    EXPECT_TRUE(weak.expired());
    // No "Idle.Update" follows from the frame, and no "Idle.ScopeEnded" either: releasing the
    // machine does not end the state's scope, which the owner's end would do.
    EXPECT_THAT(_journal->Entries, ElementsAre("Idle.Enter", "Idle.Entered"));
}

}  // namespace
}  // namespace qf
