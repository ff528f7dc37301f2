/*
 * Checks how the Firebase handles are brought up over a fake backend: the dependency check comes
 * first, and only if it succeeds are the app, database, accounts and remote config taken and
 * logged errors passed on as crash reports. The handles belong to the process and not to one
 * service object, so the fixture resets them after each test. Tests set up the backend before
 * calling Start.
 */
#include <gtest/gtest.h>

#include "engine/services/FakeBackend.h"
#include "game/foundation/logging/Logger.h"
#include "game/startup/backend/FirebaseService.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf {
namespace {

using engine::services::DependencyStatus;
using engine::services::FakeBackend;
using startup_testing::AppLogCapture;

constexpr const char* DeviceId = "0123456789abcdef0123456789abcdef";

class FirebaseServiceTest : public engine::services::testing::SchedulerFixture {
  protected:
    // Without this the next test would find handles that came from this test's backend.
    ~FirebaseServiceTest() override { FirebaseService::ResetProcessHandlesForTests(); }

    // Meant for a backend without latency, where initialization is complete when the call returns.
    // A test that needs waiting calls Initialize itself and runs frames.
    std::shared_ptr<IFirebaseService> Start(bool isEditor = false) {
        auto initialization = FirebaseService::Initialize(backend, isEditor, DeviceId);
        EXPECT_TRUE(initialization.IsCompleted());
        return initialization.Result();
    }

    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
};

TEST_F(FirebaseServiceTest, AnUnavailableBackendIsLoggedOnceWithItsStatusAndStartUpGoesOn) {
    for (auto status : {DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableDisabled,
                        DependencyStatus::UnavailableUpdateRequired, DependencyStatus::UnavailableOther}) {
        SCOPED_TRACE(engine::services::ToString(status));
        // A new backend and a new log capture for each status keep the counts below to one error
        // and one backend call.
        backend = std::make_shared<FakeBackend>();
        backend->SetDependencyStatus(status);
        AppLogCapture log;

        auto service = Start();

        ASSERT_NE(service, nullptr);
        EXPECT_FALSE(service->IsInitialized());
        EXPECT_EQ(service->Database(), nullptr);
        EXPECT_EQ(service->FirebaseAuth(), nullptr);
        EXPECT_EQ(service->RemoteConfig(), nullptr);
        auto errors = log.Of(LogKind::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].message.find("Could not resolve all Firebase dependencies"), std::string::npos);
        EXPECT_EQ(errors[0].description,
                  std::string("DependencyStatus: ") + engine::services::ToString(status));
        // No handle was taken: the backend saw the check and nothing else.
        EXPECT_EQ(backend->Calls().Calls(), std::vector<std::string>{"CheckAndFixDependenciesAsync"});
    }
}

TEST_F(FirebaseServiceTest, WithoutTheBackendErrorsNeverReachCrashReporting) {
    // Set before Start, so crash reporting is never hooked up and the error logged afterwards has
    // no way to the backend.
    backend->SetDependencyStatus(DependencyStatus::UnavailableMissing);
    AppLogCapture log;
    Start();
    Logger::Error("Later failure");
    EXPECT_TRUE(backend->CrashReports().empty());
}

TEST_F(FirebaseServiceTest, AnAvailableBackendYieldsTheHandlesAndStartsCrashReporting) {
    AppLogCapture log;
    auto service = Start();

    ASSERT_TRUE(service->IsInitialized());
    // The app is read through the concrete class. Casting a reference throws std::bad_cast if the
    // service is of another type, so the test fails instead of reading through null.
    EXPECT_EQ(dynamic_cast<FirebaseService&>(*service).FirebaseApp()->Name(),
              engine::services::IBackend::DefaultAppName);
    EXPECT_NE(service->Database(), nullptr);
    EXPECT_NE(service->FirebaseAuth(), nullptr);
    EXPECT_EQ(service->RemoteConfig(), backend->DefaultRemoteConfig());
    EXPECT_TRUE(log.Of(LogKind::Error).empty());

    // The two texts travel separately: the first ends up in the report's message, the second as
    // its only log line.
    Logger::Error("Cannot load savegame", "file damaged");
    auto reports = backend->CrashReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].UserId, DeviceId);
    EXPECT_NE(reports[0].Message.find("Cannot load savegame"), std::string::npos);
    EXPECT_EQ(reports[0].Logs, std::vector<std::string>{"file damaged"});
}

TEST_F(FirebaseServiceTest, TheHandlesAreSharedByEveryServiceObjectOfTheProcess) {
    auto started = Start();
    // Built from null and not through Initialize, so it reports itself uninitialized, yet it hands
    // out the same handles as the service that was started.
    FirebaseService other(nullptr);
    EXPECT_EQ(other.RemoteConfig(), started->RemoteConfig());
    EXPECT_EQ(other.Database(), started->Database());
    EXPECT_FALSE(other.IsInitialized());
}

TEST_F(FirebaseServiceTest, TheEditorRunsItsOwnAppOverTheDefaultOptions) {
    auto service = Start(true);
    auto& app = *dynamic_cast<FirebaseService&>(*service).FirebaseApp();
    EXPECT_EQ(app.Name(), FirebaseService::EditorAppName);
    // The editor's app has its own name but the default app's project, so it works on the same
    // data under a separate app.
    EXPECT_EQ(app.Options().ProjectId, backend->DefaultApp()->Options().ProjectId);
    EXPECT_EQ(backend->Calls().Count("App.Create"), 1u);
}

TEST_F(FirebaseServiceTest, AFailingDatabaseIsLoggedAndTheOtherHandlesStillStart) {
    backend->SetDatabaseFails(true);
    AppLogCapture log;
    auto service = Start();

    EXPECT_TRUE(service->IsInitialized());
    // Only the database is null. Its failure is logged as one exception and must not keep the
    // accounts and remote config from starting.
    EXPECT_EQ(service->Database(), nullptr);
    EXPECT_NE(service->FirebaseAuth(), nullptr);
    EXPECT_NE(service->RemoteConfig(), nullptr);
    auto exceptions = log.Of(LogKind::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].message.find("realtime database"), std::string::npos);
}

TEST_F(FirebaseServiceTest, StartUpWaitsForTheDependencyCheck) {
    backend->SetLatencyFrames(3);
    auto initialization = FirebaseService::Initialize(backend, false, DeviceId);
    // With a latency of 3 the check is still open after two frames, and no app may be asked for
    // yet; the third frame completes it.
    Frames(2);
    EXPECT_FALSE(initialization.IsCompleted());
    EXPECT_EQ(backend->Calls().Count("App.DefaultInstance"), 0u);
    Frames(1);
    ASSERT_TRUE(initialization.IsCompleted());
    EXPECT_TRUE(initialization.Result()->IsInitialized());
}

}  // namespace
}  // namespace qf
