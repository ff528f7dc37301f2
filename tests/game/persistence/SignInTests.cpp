/*
 * Drives the sign-in service, authenticator and model through whole game starts, using in-memory
 * accounts and game services. Start builds a new set of these objects over preferences and fakes
 * that belong to the fixture, so dropping one Root and starting another acts as a restart with
 * stored state intact. A sign-in through the game services needs Frames to run before it finishes.
 * Results are read from the service's values, the stored preferences and the journal of
 * game-services calls.
 */
#include <gtest/gtest.h>

#include "game/foundation/scopes/Disposer.h"
#include "game/persistence/signin/AuthenticationModel.h"
#include "game/persistence/signin/DummyAuthenticator.h"
#include "game/persistence/signin/FirebaseAuthenticationService.h"
#include "game/persistence/signin/PlayGamesAuthenticator.h"
#include "tests/game/persistence/SavegameTestSupport.h"
#include "tests/game/persistence/SignInTestSupport.h"
#include "tests/support/RecordingLogger.h"

namespace qf {
namespace {

using engine::services::FakeBackend;
using engine::services::SignInOutcome;
using engine::services::TaskOutcome;
using persistence_testing::CountingPreferences;
using persistence_testing::FakeAppConfig;
using persistence_testing::FakeFirebaseService;
using persistence_testing::ScopedGameServices;
using persistence_testing::TempFolder;
using testing::RecordingLogger;

class EnvironmentStub : public IEnvironmentProvider {
  public:
    bool IsDebugBuild() const override { return true; }
};

// The root context's sign-in classes wired by hand; Start runs their initialize hooks in binding
// order, as the root context does.
class SignInTest : public engine::services::testing::SchedulerFixture {
  protected:
    // One run of the game. The preferences, backend and game services are kept outside it and
    // outlive it.
    struct Root {
        std::shared_ptr<Disposer> disposer = std::make_shared<Disposer>();
        std::shared_ptr<AuthenticationModel> model;
        std::shared_ptr<PlayGamesAuthenticator> authenticator;
        std::shared_ptr<FirebaseAuthenticationService> service;
        std::shared_ptr<RecordingLogger> authenticatorLog = std::make_shared<RecordingLogger>();
        std::shared_ptr<RecordingLogger> serviceLog = std::make_shared<RecordingLogger>();
        // A destructor's body runs before its members are released, so whatever was registered
        // with the disposer ends while the model, authenticator and service still exist.
        ~Root() { disposer->Dispose(); }
    };

    std::unique_ptr<Root> Start() {
        auto root = std::make_unique<Root>();
        // The authenticator and the service receive the same model, so both work on one sign-in
        // state.
        root->model = std::make_shared<AuthenticationModel>(preferences);
        root->authenticator = std::make_shared<PlayGamesAuthenticator>(
            firebase, root->model, std::make_shared<EnvironmentStub>(), root->authenticatorLog);
        root->service = std::make_shared<FirebaseAuthenticationService>(root->authenticator, root->model,
                                                                        root->disposer, root->serviceLog,
                                                                        firebase, preferences, appConfig);
        root->service->Initialize();
        root->authenticator->Initialize();
        return root;
    }

    // Counts over the whole test, not per start: a restart that asks nobody leaves the number
    // unchanged.
    size_t Prompts() const { return gameServices.calls->Count("Authenticate"); }

    // The order of these members matters: preferences needs the folder's path, and both firebase
    // and gameServices need the backend.
    TempFolder folder;
    std::shared_ptr<CountingPreferences> preferences = std::make_shared<CountingPreferences>(folder.Path());
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    std::shared_ptr<FakeFirebaseService> firebase = std::make_shared<FakeFirebaseService>(backend);
    std::shared_ptr<FakeAppConfig> appConfig = std::make_shared<FakeAppConfig>();
    ScopedGameServices gameServices{*backend};
};

TEST_F(SignInTest, AFirstStartSignsInAtOnceAndRemembersTheChoice) {
    auto root = Start();
    EXPECT_EQ(Prompts(), 1u);
    // The prompt has already gone out inside Start, but its answer takes frames to arrive.
    EXPECT_FALSE(root->service->IsAuthenticated()->Value());
    Frames(4);
    ASSERT_TRUE(root->service->IsAuthenticated()->Value());
    // Stops the test when there is no user, because the lines below dereference the id.
    ASSERT_TRUE(root->service->UserId());
    EXPECT_EQ(*root->service->UserDisplayName(), "Local Player");
    EXPECT_EQ(preferences->FirebaseId(), *root->service->UserId());
    EXPECT_EQ(preferences->SignInState(), static_cast<int>(AuthenticationType::GooglePlayServices));
    const auto& init = gameServices.calls->EntriesOf("InitializeInstance");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].Args["requestServerAuthCode"], true);
    EXPECT_EQ(init[0].Args["forceRefresh"], false);
}

TEST_F(SignInTest, TheNextStartReusesTheBackendUserWithoutAPromptAndRewritesItsId) {
    std::string userId;
    {
        auto first = Start();
        Frames(4);
        // Copied out because first is destroyed at the end of this block.
        userId = *first->service->UserId();
    }
    // Plants a wrong id. Without it, the value left by the first start would satisfy the check
    // below even if this start wrote nothing.
    preferences->SetFirebaseId("stale");
    auto second = Start();
    // No frames run before this check, so an existing backend user must be taken up within Start
    // itself.
    EXPECT_TRUE(second->service->IsAuthenticated()->Value());
    EXPECT_EQ(Prompts(), 1u);
    EXPECT_EQ(preferences->FirebaseId(), userId);

    // Without the backend's user, the kept choice signs in through the game services again.
    backend->DefaultAccounts()->SignOut();
    auto third = Start();
    // One prompt from the first start and one from this one; the second start added none.
    EXPECT_EQ(Prompts(), 2u);
    Frames(4);
    EXPECT_TRUE(third->service->IsAuthenticated()->Value());
}

TEST_F(SignInTest, SignOutEndsBothSignInsForgetsTheUserAndLaterStartsStaySignedOut) {
    {
        auto root = Start();
        Frames(4);
        // The checks that follow run no frames, so Logout has to finish its work before it
        // returns.
        root->service->Logout();
        EXPECT_FALSE(root->service->IsAuthenticated()->Value());
        EXPECT_FALSE(root->service->UserId());
        EXPECT_FALSE(root->service->UserDisplayName());
        EXPECT_EQ(preferences->FirebaseId(), "");
        EXPECT_FALSE(backend->DefaultAccounts()->CurrentUser());
        EXPECT_EQ(gameServices.calls->Count("SignOut"), 1u);
        EXPECT_EQ(preferences->SignInState(), static_cast<int>(AuthenticationType::SignedOut));
    }
    auto restarted = Start();
    Frames(4);
    // Still the single prompt of the first run: the restart found SignedOut in the preferences and
    // asked nobody.
    EXPECT_EQ(Prompts(), 1u);
    EXPECT_FALSE(restarted->service->IsAuthenticated()->Value());

    // Signing in by hand works again and is remembered.
    auto login = restarted->service->Login();
    Frames(4);
    ASSERT_TRUE(login.IsCompletedSuccessfully());
    EXPECT_TRUE(login.Result());
    EXPECT_TRUE(restarted->service->IsAuthenticated()->Value());
}

TEST_F(SignInTest, WithSignInSwitchedOffOrTheBackendDownNothingSignsIn) {
    // Each pass blocks sign-in in one way. With backendUp true the backend runs but login is
    // disabled; with false login is enabled but the backend is not initialized.
    for (bool backendUp : {true, false}) {
        SCOPED_TRACE(backendUp);
        appConfig->loginEnabled = !backendUp;
        firebase->initialized = backendUp;
        auto root = Start();
        auto login = root->service->Login();
        Frames(4);
        // A refused login is not a failed task: it completes successfully with an empty result, so
        // callers must look at the result.
        ASSERT_TRUE(login.IsCompletedSuccessfully());
        EXPECT_FALSE(login.Result());
        // Journal and preferences are shared by both passes, so the zero here and the Unknown
        // below cover everything up to this point.
        EXPECT_EQ(Prompts(), 0u);
        EXPECT_FALSE(root->service->IsAuthenticated()->Value());
        EXPECT_EQ(preferences->SignInState(), static_cast<int>(AuthenticationType::Unknown));
    }
}

TEST_F(SignInTest, AFailedSignInYieldsNoUserAndLeavesTheStateToAskAgain) {
    struct Case {
        SignInOutcome gameServices;
        TaskOutcome accounts;
        bool missingCodeError;
    };
    // The cases fail at successive steps. Cancel ends in the game services; EmptyAuthCode signs in
    // there but leaves no code to pass on, which logs one error; the last two succeed in the game
    // services and then fail or are canceled in the backend's accounts.
    for (const auto& c : {Case{SignInOutcome::Cancel, TaskOutcome::Completed, false},
                          Case{SignInOutcome::EmptyAuthCode, TaskOutcome::Completed, true},
                          Case{SignInOutcome::Success, TaskOutcome::Faulted, false},
                          Case{SignInOutcome::Success, TaskOutcome::Canceled, false}}) {
        SCOPED_TRACE(engine::services::ToString(c.gameServices) + std::string(" ") +
                     engine::services::ToString(c.accounts));
        gameServices.script->SignIn = c.gameServices;
        backend->SetAccountsSignIn(c.accounts);
        auto root = Start();
        Frames(4);
        EXPECT_FALSE(root->service->IsAuthenticated()->Value());
        EXPECT_FALSE(root->service->UserId());
        // Preferences carry over between the passes, so a state stored by one failure would leak
        // into the next start.
        EXPECT_EQ(preferences->SignInState(), static_cast<int>(AuthenticationType::Unknown));
        // Each Root brings new loggers, so the count starts from zero in every pass.
        EXPECT_EQ(root->authenticatorLog->Errors().size(), c.missingCodeError ? 1u : 0u);
        if (c.missingCodeError) {
            EXPECT_EQ(
                root->authenticatorLog->Errors()[0],
                "Signed into Play Games Services but failed to get the server auth code, will not be able to "
                "sign into Firebase");
        }
        EXPECT_TRUE(root->serviceLog->Entries().empty());
    }
}

TEST_F(SignInTest, OneSignInRunsAtATime) {
    gameServices.script->SignIn = SignInOutcome::Success;
    appConfig->loginEnabled = true;
    auto root = Start();
    // Start already has a sign-in under way. Both calls join it, so there is one prompt and both
    // tasks end with the same user.
    auto second = root->service->Login();
    auto third = root->service->Login();
    Frames(4);
    EXPECT_EQ(Prompts(), 1u);
    ASSERT_TRUE(second.IsCompletedSuccessfully() && third.IsCompletedSuccessfully());
    ASSERT_TRUE(second.Result());
    EXPECT_EQ(second.Result()->UserId(), third.Result()->UserId());
    // Counts finished sign-ins, where Prompts counts begun ones; both must be 1.
    EXPECT_EQ(gameServices.calls->Count("AuthenticateCompleted"), 1u);
}

TEST(DummyAuthenticatorTest, IsReadyYieldsNoUserAndSignsOut) {
    engine::services::testing::TemporaryFolder folder;
    auto model = std::make_shared<AuthenticationModel>(std::make_shared<CountingPreferences>(folder.Path()));
    DummyAuthenticator authenticator(model);
    EXPECT_TRUE(authenticator.IsInitialized()->Value());
    // The task is already complete when returned, so this test needs no scheduler and no frames.
    auto signIn = authenticator.SignIn();
    ASSERT_TRUE(signIn.IsCompletedSuccessfully());
    EXPECT_FALSE(signIn.Result());
    authenticator.SignOut();
    EXPECT_EQ(model->GetState(), AuthenticationType::SignedOut);
}

}  // namespace
}  // namespace qf
