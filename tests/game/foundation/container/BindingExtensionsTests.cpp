/*
 * Checks the helpers that bind a class under its listed interfaces, bind cheats by build flag and
 * bind a record taken from the current savegame. The tests bind small local types into a new
 * container, resolve them through an interface or record type, and compare identity, instance
 * counts or missing bindings. The savegame tests also swap the live savegame and use a child
 * container, to show when and from where the service is looked up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "engine/di/Container.h"
#include "engine/di/ContainerError.h"
#include "engine/rx/AnonymousObservable.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/foundation/device/EnvironmentProvider.h"

namespace qf {
namespace {

class IReader {
  public:
    virtual ~IReader() = default;
    virtual int Read() const = 0;
};

class IWriter {
  public:
    virtual ~IWriter() = default;
    virtual void Write(int value) = 0;
};

// The Interfaces tuple names the types that the binding helpers register, so an interface left out
// of it would not be resolvable through them.
class Store : public IReader, public IWriter {
  public:
    using Interfaces = std::tuple<IReader, IWriter>;

    Store() { ++Constructed; }
    int Read() const override { return _value; }
    void Write(int value) override { _value = value; }

    // Static, so it counts across tests in the same process and has to be set to 0 before a test
    // relies on it.
    static inline int Constructed = 0;

  private:
    int _value = 0;
};

TEST(BindingExtensionsTest, BindInterfacesAsSingleToSharesOneLazyInstance) {
    auto container = engine::di::Container::Create();
    Store::Constructed = 0;

    BindInterfacesAsSingleTo<Store>(*container);
    EXPECT_EQ(Store::Constructed, 0);
    // Writing through one interface and reading through the other proves that they share an
    // object: two separate stores would read back 0, not 4.
    container->Resolve<IWriter>()->Write(4);

    EXPECT_EQ(container->Resolve<IReader>()->Read(), 4);
    EXPECT_EQ(Store::Constructed, 1);
}

TEST(BindingExtensionsTest, BindInterfacesToInstanceHandsOutThatInstance) {
    auto container = engine::di::Container::Create();
    auto store = std::make_shared<Store>();

    BindInterfacesToInstance(*container, store);

    // With two base classes the interface parts of a Store can sit at different addresses, so the
    // pointer is cast to the interface before comparing.
    EXPECT_EQ(container->Resolve<IReader>().get(), static_cast<IReader*>(store.get()));
    EXPECT_EQ(container->Resolve<IWriter>().get(), static_cast<IWriter*>(store.get()));
}

class FixedEnvironment : public IEnvironmentProvider {
  public:
    explicit FixedEnvironment(bool isDebugBuild) : _isDebugBuild(isDebugBuild) {}
    bool IsDebugBuild() const override { return _isDebugBuild; }

  private:
    bool _isDebugBuild;
};

class ICheatContainer {
  public:
    virtual ~ICheatContainer() = default;
};

class MoneyCheats : public ICheatContainer {
  public:
    using Interfaces = std::tuple<ICheatContainer>;
};

class BindCheatContainerTest : public ::testing::TestWithParam<bool> {};

TEST_P(BindCheatContainerTest, BindsOnlyInDevelopmentBuilds) {
    auto container = engine::di::Container::Create();

    BindCheatContainer<MoneyCheats>(*container, FixedEnvironment(GetParam()));

    // ResolveAll gives an empty list when nothing is bound, so the release case can be counted
    // instead of caught as an error.
    EXPECT_EQ(container->ResolveAll<ICheatContainer>().size(), GetParam() ? 1u : 0u);
}

// Runs the test with false and with true, and names the two cases after the kind of build.
INSTANTIATE_TEST_SUITE_P(Builds, BindCheatContainerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Development" : "Release"; });

TEST(BindingExtensionsTest, BindCheatContainerFollowsThisBuildsFlag) {
    auto container = engine::di::Container::Create();

    BindCheatContainer<MoneyCheats>(*container);

    // The expected value comes from the running build's own flag, so the test holds in development
    // and release builds alike.
    EXPECT_EQ(container->HasBinding<ICheatContainer>(), EnvironmentProvider::Instance()->IsDebugBuild());
}

struct EnergyRecord {
    int Lives = 0;
};

struct FakeSavegame {
    std::shared_ptr<EnergyRecord> Energy = std::make_shared<EnergyRecord>();
};

class FakeSavegameService {
  public:
    std::shared_ptr<FakeSavegame> Savegame() const { return Live; }
    // Public so that a test can replace the whole savegame, as loading another one would.
    std::shared_ptr<FakeSavegame> Live = std::make_shared<FakeSavegame>();
};

std::shared_ptr<EnergyRecord> SelectEnergy(FakeSavegame& savegame) { return savegame.Energy; }

TEST(BindSavegameTest, EachResolutionTakesTheRecordOfTheCurrentSavegame) {
    auto container = engine::di::Container::Create();
    auto service = std::make_shared<FakeSavegameService>();
    container->BindInstance(service);
    BindSavegame<EnergyRecord, FakeSavegameService>(*container, &SelectEnergy);

    // Keeps the first savegame reachable after the swap, so its record can still be compared.
    auto replaced = service->Live;

    auto before = container->Resolve<EnergyRecord>();
    // The swap falls between two resolutions. A binding that cached its first record would return
    // the old one again and fail the last check.
    service->Live = std::make_shared<FakeSavegame>();
    auto after = container->Resolve<EnergyRecord>();

    EXPECT_EQ(before, replaced->Energy);
    EXPECT_EQ(after, service->Live->Energy);
    EXPECT_NE(before, after);
}

TEST(BindSavegameTest, TheServiceComesFromTheRequestingContainer) {
    auto root = engine::di::Container::Create();
    // The binding lives in the root but the service is bound in the child alone. Resolving from
    // the child must therefore search from the child, and the same request on the root throws
    // because no service can be found there.
    BindSavegame<EnergyRecord, FakeSavegameService>(*root,
                                                    [](FakeSavegame& savegame) { return savegame.Energy; });
    auto child = root->CreateSubContainer();
    auto service = std::make_shared<FakeSavegameService>();
    child->BindInstance(service);

    EXPECT_EQ(child->Resolve<EnergyRecord>(), service->Live->Energy);
    EXPECT_THROW(root->Resolve<EnergyRecord>(), engine::di::ContainerError);
}

}  // namespace
}  // namespace qf
