/*
 * Pins down how the dispatcher turns frame loop events into streams, and in which order. A stub
 * time updater and the subscribers write to one log, so each expected list is the exact sequence
 * of calls. Later tests end the scope or release the dispatcher and expect silence, and the last
 * fixture swaps in the real time provider to check which instant and delta a subscriber reads. In
 * each setup the loop is made current before the dispatcher is built, since the dispatcher is not
 * handed one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "game/foundation/dispatcher/Dispatcher.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/time/ITimeUpdater.h"
#include "game/foundation/time/TimeProvider.h"

namespace qf {
namespace {

using ::testing::ElementsAre;

// Writes into the same log as the subscribers, so the order between them shows.
class LoggingTimeUpdater : public ITimeUpdater {
  public:
    // Keeps a reference, so the log has to outlive the updater.
    explicit LoggingTimeUpdater(std::vector<std::string>& log) : _log(log) {}
    void OnApplicationPause(bool paused) override { _log.push_back(paused ? "time pause" : "time resume"); }
    void Update() override { _log.push_back("time update"); }

  private:
    std::vector<std::string>& _log;
};

class DispatcherTest : public ::testing::Test {
  protected:
    // Holds the handle for as long as the fixture lives, so a test need not keep it.
    void Log(const engine::rx::DisposablePtr& subscription) { _subscriptions.push_back(subscription); }
    template <class T>
    void LogEach(const engine::rx::Observable<T>& stream, std::string name) {
        // The name is captured by value because the parameter is gone by the time an event
        // arrives.
        Log(stream->Subscribe([this, name](const T&) { _log.push_back(name); }));
    }

    // Declared ahead of the dispatcher and the subscriptions, which write to it, so it is
    // destroyed after them.
    std::vector<std::string> _log;
    engine::loop::FrameLoop _loop{
        engine::loop::FrameLoopOptions{std::make_shared<engine::loop::VirtualClock>()}};
    engine::loop::FrameLoop::CurrentGuard _guard{_loop};
    std::shared_ptr<Disposer> _disposer = std::make_shared<Disposer>();
    Dispatcher _dispatcher{std::make_shared<LoggingTimeUpdater>(_log), _disposer};
    std::vector<engine::rx::DisposablePtr> _subscriptions;
};

TEST_F(DispatcherTest, TimeIsUpdatedBeforeUpdateSubscribersAndLateUpdateFollows) {
    LogEach(_dispatcher.OnUpdate(), "update");
    LogEach(_dispatcher.OnLateUpdate(), "late update");
    // Two frames show that the order repeats and that late update closes one frame before the next
    // time update.
    _loop.Run(2);
    EXPECT_THAT(_log,
                ElementsAre("time update", "update", "late update", "time update", "update", "late update"));
}

TEST_F(DispatcherTest, PauseAndResumeReachTheTimeUpdaterFirst) {
    Log(_dispatcher.OnApplicationPause()->Subscribe(
        [this](bool paused) { _log.push_back(paused ? "pause true" : "pause false"); }));
    LogEach(_dispatcher.OnApplicationPauseEnter(), "enter");
    LogEach(_dispatcher.OnApplicationPauseExit(), "exit");

    _loop.SetPaused(true);
    EXPECT_THAT(_log, ElementsAre("time pause", "pause true", "enter"));

    // Emptied so that the second expectation covers the resume alone.
    _log.clear();
    _loop.SetPaused(false);
    EXPECT_THAT(_log, ElementsAre("time resume", "pause false", "exit"));
}

// Focus values arrive unchanged and in order, and the log holding just "quit" shows that focus
// changes do not reach the time updater.
TEST_F(DispatcherTest, EngineFocusAndQuitPassThrough) {
    std::vector<bool> focus;
    Log(_dispatcher.OnApplicationFocus()->Subscribe([&focus](bool focused) { focus.push_back(focused); }));
    LogEach(_dispatcher.OnApplicationQuit(), "quit");

    _loop.SetFocused(false);
    _loop.SetFocused(true);
    _loop.NotifyQuit();

    EXPECT_THAT(focus, ElementsAre(false, true));
    EXPECT_THAT(_log, ElementsAre("quit"));
}

// Once the scope is disposed, neither a frame nor a pause may log anything, whether from the time
// updater or from the update subscriber.
TEST_F(DispatcherTest, EndOfScopeStopsTheTimeUpdates) {
    LogEach(_dispatcher.OnUpdate(), "update");
    _disposer->Dispose();
    _loop.RunFrame();
    _loop.SetPaused(true);
    EXPECT_TRUE(_log.empty());
}

TEST(DispatcherLifetimeTest, DispatcherReleasedBeforeItsScopeIsNoLongerCalled) {
    std::vector<std::string> log;
    engine::loop::FrameLoop loop{
        engine::loop::FrameLoopOptions{std::make_shared<engine::loop::VirtualClock>()}};
    engine::loop::FrameLoop::CurrentGuard guard{loop};
    auto disposer = std::make_shared<Disposer>();
    auto dispatcher = std::make_unique<Dispatcher>(std::make_shared<LoggingTimeUpdater>(log), disposer);
    // The scope is still open here, so releasing the dispatcher must by itself detach it from the
    // loop.
    dispatcher.reset();

    // Under ASan a frame reaching the freed dispatcher fails here.
    loop.RunFrame();
    // Pausing is a separate route into the dispatcher, so it is tried as well as a frame.
    loop.SetPaused(true);
    EXPECT_TRUE(log.empty());
}

// With the real time provider: what subscribers read is the time of the tick that preceded them.
class DispatcherWithTimeProviderTest : public ::testing::Test {
  protected:
    std::shared_ptr<engine::loop::VirtualClock> _clock = std::make_shared<engine::loop::VirtualClock>(0.25);
    engine::loop::FrameLoop _loop{engine::loop::FrameLoopOptions{_clock}};
    engine::loop::FrameLoop::CurrentGuard _guard{_loop};
    std::shared_ptr<TimeProvider> _provider = std::make_shared<TimeProvider>();
    std::shared_ptr<Disposer> _disposer = std::make_shared<Disposer>();
    Dispatcher _dispatcher{_provider, _disposer};
};

TEST_F(DispatcherWithTimeProviderTest, FirstFrameSubscriberSeesThatFramesInstant) {
    std::vector<engine::time::DateTimeOffset> seen;
    auto subscription =
        _dispatcher.OnUpdate()->Subscribe([&](engine::rx::Unit) { seen.push_back(_provider->UtcNow()); });
    _loop.RunFrame();

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], engine::time::DateTimeOffset::FromTimePoint(_clock->UtcNow()));
    // One frame moves the clock by its 0.25 s step, so the first instant seen is start plus 0.25
    // s, not the start itself.
    EXPECT_EQ(seen[0], engine::time::DateTimeOffset::FromTimePoint(_clock->UtcStart()) +
                           engine::time::TimeSpan::FromSeconds(0.25));
}

TEST_F(DispatcherWithTimeProviderTest, PauseExitSubscribersRunAfterTheResumeTick) {
    // A negative start value cannot be mistaken for a real delta if no tick has come in.
    float lastRealDelta = -1.0f;
    auto ticks =
        _provider->OnUpdate()->Subscribe([&](const TimeData& data) { lastRealDelta = data.RealDeltaTime; });
    std::vector<float> seenOnExit;
    auto exits = _dispatcher.OnApplicationPauseExit()->Subscribe(
        [&](engine::rx::Unit) { seenOnExit.push_back(lastRealDelta); });

    // Leaves an ordinary frame's delta in place, so an exit subscriber that ran before the resume
    // tick would record something other than 300.
    _loop.RunFrame();
    _loop.SetPaused(true);
    _clock->AdvancePausedTime(300.0);
    _loop.SetPaused(false);

    EXPECT_THAT(seenOnExit, ElementsAre(300.0f));
}

}  // namespace
}  // namespace qf
