/*
 * Checks the foundation services as a container hands them out, rather than built by hand. The
 * fixture makes a frame loop current, installs the bindings in a context and runs it; each test
 * then resolves interfaces and drives time through the loop or through the context's own tick. The
 * loop, its clock and the scope are shared by the fixture, so teardown ends the context before the
 * scope.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/device/NetworkReachability.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "game/foundation/device/EnvironmentProvider.h"
#include "game/foundation/device/NetworkConnectionProvider.h"
#include "game/foundation/device/PlatformProvider.h"
#include "game/foundation/dispatcher/Dispatcher.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/time/CountdownTimerFactory.h"
#include "game/foundation/time/TimeProvider.h"

namespace qf {
namespace {

// Bound the way the root context binds them: one time provider behind both of its interfaces,
// the dispatcher ticking it, the singletons by their very instance.
class FoundationBindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the context runs, so the connection provider starts from a reachable network.
        engine::device::Network::SetOverride(
            engine::device::NetworkReachability::ReachableViaLocalAreaNetwork);
        _context.AddInstaller([this](engine::di::Container& c) {
            c.Bind<IDisposer>().FromInstance(_disposer);
            c.BindInterfacesTo<TimeProvider>().AsSingle();
            c.BindInterfacesTo<Dispatcher>().AsSingle();
            c.BindInterfacesTo<CountdownTimerFactory>().AsSingle();
            c.BindInterfacesTo<NetworkConnectionProvider>().AsSingle();
            c.BindInterfacesTo<PlatformProvider>().FromInstance(PlatformProvider::Instance());
            c.BindInterfacesTo<EnvironmentProvider>().FromInstance(EnvironmentProvider::Instance());
        });
        _context.Run();
    }
    void TearDown() override {
        _context.Dispose();
        _disposer->Dispose();
        // The override is static state and would otherwise carry over into later tests.
        engine::device::Network::SetOverride(std::nullopt);
    }

    std::shared_ptr<engine::loop::VirtualClock> _clock = std::make_shared<engine::loop::VirtualClock>(0.5);
    engine::loop::FrameLoop _loop{engine::loop::FrameLoopOptions{_clock}};
    engine::loop::FrameLoop::CurrentGuard _guard{_loop};
    std::shared_ptr<Disposer> _disposer = std::make_shared<Disposer>();
    // Declared last and so destroyed first, while the loop, guard and scope still exist.
    engine::di::Context _context;
};

TEST_F(FoundationBindingTest, DispatcherTicksTheOneTimeProviderThatCountdownsUse) {
    auto container = _context.GetContainer();
    auto dispatcher = container->Resolve<IDispatcher>();
    auto timeProvider = container->Resolve<ITimeProvider>();
    // Two interface pointers to one object may hold different addresses, so both are cast to the
    // concrete type before comparing.
    EXPECT_EQ(static_cast<void*>(dynamic_cast<TimeProvider*>(container->Resolve<ITimeUpdater>().get())),
              static_cast<void*>(dynamic_cast<TimeProvider*>(timeProvider.get())));

    auto timer = container->Resolve<ICountdownTimerFactory>()->Create(TimeType::Unscaled, _disposer);
    // Two frames of 0.5 s use up 1.0 of the 2.0 s, which leaves 1.0.
    timer->StartFromNow(2.0);
    _loop.Run(2);

    EXPECT_EQ(timeProvider->UtcNow(), engine::time::DateTimeOffset::FromTimePoint(_clock->UtcNow()));
    EXPECT_DOUBLE_EQ(timer->SecondsLeft()->Value(), 1.0);
}

TEST_F(FoundationBindingTest, ContextTickRefreshesTheConnectionFlag) {
    auto network = _context.GetContainer()->Resolve<INetworkConnectionProvider>();
    ASSERT_TRUE(network->IsConnected()->Value());

    engine::device::Network::SetOverride(engine::device::NetworkReachability::NotReachable);
    // The flag follows the override on a context tick; the frame loop is not run here.
    _context.Tick();
    EXPECT_FALSE(network->IsConnected()->Value());
}

}  // namespace
}  // namespace qf
