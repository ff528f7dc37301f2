/*
 * Runs the local sign-in chain end to end: the game services authenticate a player and give a
 * server auth code, and the backend accounts trade that code for a user. Devices made over the
 * same temporary folder share its files, so they meet the same users and the same script.json.
 * Answers arrive on scheduler frames, so the tests advance frames between starting a step and
 * reading its result. A script has to be written before the device that should follow it is made.
 */
#include <gtest/gtest.h>

#include "engine/services/LocalAccounts.h"
#include "engine/services/LocalBackend.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/SignInPrompt.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace engine::services {
namespace {

using testing::SchedulerFixture;
using testing::TemporaryFolder;

// Two devices of one player on one backend folder: their own game services and accounts over
// one database file.
class LocalSignInTest : public SchedulerFixture {
  protected:
    struct Device {
        std::shared_ptr<LocalBackend> backend;
        std::shared_ptr<LocalGameServices> gameServices;
        std::shared_ptr<IAccounts> accounts;
    };

    Device MakeDevice(const std::string& deviceId) {
        Device device;
        // The backend comes first, because the game services are built on its Store() and the
        // accounts are taken from it. A second call with the same id acts as a restart of that
        // device: its session is found again in the folder.
        device.backend = LocalBackend::InFolder(folder.Path(), SystemUtcClock(), deviceId);
        device.gameServices = LocalGameServices::InFolder(folder.Path(), device.backend->Store());
        device.accounts = device.backend->DefaultAccounts();
        return device;
    }

    // Game-services sign-in, then the backend sign-in with the code: the user, or null.
    std::shared_ptr<IBackendUser> SignIn(Device& device) {
        std::optional<bool> result;
        device.gameServices->Authenticate([&](bool success) { result = success; });
        Frames(3);
        // An empty optional means that no answer came within the three frames; it counts as a
        // failed sign-in.
        if (!result || !*result) return nullptr;
        const auto code = device.gameServices->GetServerAuthCode();
        // Authentication can succeed without giving a code, as with the EmptyAuthCode script, and
        // then the backend is not asked.
        if (code.empty()) return nullptr;
        auto task = device.accounts->SignInWithCredentialAsync(device.accounts->PlayGamesCredential(code));
        Frames(3);
        EXPECT_TRUE(task.IsCompleted());
        // Result() throws on a faulted task, so it is read only after success; a faulted or
        // canceled task becomes null.
        return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
    }

    TemporaryFolder folder;
};

TEST_F(LocalSignInTest, OnePlayerHasOneStableUserOnEveryDeviceAndEachDeviceKeepsItsSession) {
    auto a = MakeDevice("device-a");
    auto b = MakeDevice("device-b");
    auto userA = SignIn(a);
    ASSERT_TRUE(userA);
    EXPECT_EQ(userA->DisplayName(), "Local Player");
    EXPECT_EQ(userA->UserId().size(), 28u);
    EXPECT_FALSE(b.accounts->CurrentUser()) << "a session is per device";
    auto userB = SignIn(b);
    ASSERT_TRUE(userB);
    EXPECT_EQ(userB->UserId(), userA->UserId());

    // The session outlives the run; signing out ends only this device's.
    auto again = MakeDevice("device-a");
    ASSERT_TRUE(again.accounts->CurrentUser());
    EXPECT_EQ(again.accounts->CurrentUser()->UserId(), userA->UserId());
    again.accounts->SignOut();
    // `a` and `again` share the id device-a, so signing out through one also clears the user seen
    // through the other.
    EXPECT_FALSE(a.accounts->CurrentUser());
    EXPECT_TRUE(b.accounts->CurrentUser());

    // Another player gets another user.
    folder.Write("script.json", R"({"gameServices": {"playerId": "p2", "displayName": "Ann"}})");
    auto other = MakeDevice("device-c");
    auto userC = SignIn(other);
    ASSERT_TRUE(userC);
    // Devices a and b had different ids too and still got one user, so the new user here comes
    // from the scripted player, not from the new device id.
    EXPECT_NE(userC->UserId(), userA->UserId());
    EXPECT_EQ(userC->DisplayName(), "Ann");
}

TEST_F(LocalSignInTest, AnAuthCodeSignsInOnceAndAForgedOneNever) {
    auto a = MakeDevice("device-a");
    ASSERT_TRUE(SignIn(a));
    // No new Authenticate runs in between, so this is expected to be the code that SignIn has
    // already spent.
    const auto used = a.gameServices->GetServerAuthCode();
    for (const std::string& code : {used, std::string("forged"), std::string()}) {
        SCOPED_TRACE(code);
        auto task = a.accounts->SignInWithCredentialAsync(a.accounts->PlayGamesCredential(code));
        Frames(2);
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_THROW(task.Result(), DatabaseError);
    }
}

TEST_F(LocalSignInTest, ScriptedOutcomesOfTheGameServicesAndTheAccounts) {
    // The flags narrow step by step: a failed game-services sign-in gives no code, and without a
    // code the backend step below is skipped.
    struct Case {
        std::string script;
        bool gameServicesSucceed;
        bool hasCode;
        bool signedIn;
    };
    const std::vector<Case> cases{
        {R"({"gameServices": {"signIn": "Cancel"}})", false, false, false},
        {R"({"gameServices": {"signIn": "EmptyAuthCode"}})", true, false, false},
        {R"({"accounts": {"signIn": "Faulted"}})", true, true, false},
        {R"({"accounts": {"signIn": "Canceled"}})", true, true, false},
        {R"({"gameServices": {"signIn": "Success", "latencyFrames": 2}})", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        folder.Write("script.json", c.script);
        auto device = MakeDevice("device");
        std::optional<bool> result;
        device.gameServices->Authenticate([&](bool success) { result = success; });
        EXPECT_FALSE(result) << "the answer comes on a later frame";
        // Two frames are enough even for the last case, which sets latencyFrames to 2.
        Frames(2);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, c.gameServicesSucceed);
        EXPECT_EQ(!device.gameServices->GetServerAuthCode().empty(), c.hasCode);
        if (c.hasCode) {
            auto task = device.accounts->SignInWithCredentialAsync(
                device.accounts->PlayGamesCredential(device.gameServices->GetServerAuthCode()));
            Frames(2);
            EXPECT_EQ(task.IsCompletedSuccessfully(), c.signedIn);
        }
        EXPECT_EQ(static_cast<bool>(device.accounts->CurrentUser()), c.signedIn);
        // The cases share one device id and folder, so a session left open would be visible to the
        // case that follows.
        device.accounts->SignOut();
    }
}

TEST_F(LocalSignInTest, TheWindowPromptAsksUnlessTheScriptAnswers) {
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted);
        auto device = MakeDevice("device");
        SignInPrompt prompt;
        device.gameServices->SetPrompt(prompt.AsPrompt());
        std::optional<bool> result;
        device.gameServices->Authenticate([&](bool success) { result = success; });
        // The scripted cases answered within two frames; five without a result show that the wait
        // is for the player.
        Frames(5);
        EXPECT_FALSE(result) << "nobody answered yet";
        ASSERT_TRUE(prompt.IsOpen());
        prompt.Answer(accepted);
        EXPECT_FALSE(prompt.IsOpen());
        Frames(1);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, accepted);
        EXPECT_EQ(!device.gameServices->GetServerAuthCode().empty(), accepted);
    }

    folder.Write("script.json", R"({"gameServices": {"signIn": "Cancel"}})");
    auto scripted = MakeDevice("device");
    SignInPrompt prompt;
    scripted.gameServices->SetPrompt(prompt.AsPrompt());
    scripted.gameServices->Authenticate([](bool) {});
    // The prompt is attached as before, but the scripted Cancel answers in its place.
    EXPECT_FALSE(prompt.IsOpen());
}

}  // namespace
}  // namespace engine::services
