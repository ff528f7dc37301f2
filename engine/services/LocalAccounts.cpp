/*
 * Signs players in against accounts kept in SQLite and remembers the signed-in user per device. A
 * one-time auth code travels inside a credential, and the sign-in task trades it for a user while
 * a script sets the outcome and the delay. The session row written at the end is what CurrentUser
 * reads and SignOut deletes.
 */
#include "engine/services/LocalAccounts.h"

#include <algorithm>

#include "engine/device/Console.h"
#include "engine/device/SecureRandom.h"
#include "engine/task/OperationCanceledException.h"

namespace engine::services {

namespace {

class LocalUser : public IBackendUser {
  public:
    LocalUser(std::string userId, std::string displayName)
        : _userId(std::move(userId)), _displayName(std::move(displayName)) {}
    const std::string& UserId() const override { return _userId; }
    const std::string& DisplayName() const override { return _displayName; }

  private:
    std::string _userId;
    std::string _displayName;
};

// As long as the backend's own user ids.
constexpr size_t UserIdBytes = 14;

}  // namespace

// The fields of a default-made result are the fallbacks passed to the script. The latency is
// raised to at least one frame, so "latencyFrames": 0 becomes 1.
AccountsScript AccountsScript::From(const StandInScript& script) {
    AccountsScript result;
    result.SignIn = script.Name("signIn", result.SignIn, ParseTaskOutcome);
    result.LatencyFrames = std::max(1, script.NonNegativeInt("latencyFrames", result.LatencyFrames));
    return result;
}

LocalAccounts::LocalAccounts(std::shared_ptr<SqliteStore> store, std::shared_ptr<AccountsScript> script,
                             std::shared_ptr<IJournal> calls, std::string deviceId)
    : _store(std::move(store)),
      _script(std::move(script)),
      _calls(std::move(calls)),
      _deviceId(std::move(deviceId)) {
    // Both are used later without a check, so null is refused here; a null store is allowed and
    // handled per call.
    if (!_script) throw std::invalid_argument("script");
    if (!_calls) throw std::invalid_argument("calls");
}

Credential LocalAccounts::PlayGamesCredential(std::string_view serverAuthCode) {
    return Credential{PlayGamesProvider, std::string(serverAuthCode)};
}

task::Task<std::shared_ptr<IBackendUser>> LocalAccounts::SignInWithCredentialAsync(Credential credential) {
    // Copied, so a script changed during the wait does not alter an attempt under way.
    const auto outcome = _script->SignIn;
    nlohmann::ordered_json args;
    args["provider"] = credential.Provider;
    args["outcome"] = ToString(outcome);
    _calls->Record("Auth.SignInWithCredential", std::move(args));

    std::shared_ptr<IBackendUser> user;
    std::exception_ptr error;
    // A scripted cancel or fault skips the store, so the auth code is not used up and can serve a
    // later attempt.
    if (outcome == TaskOutcome::Completed) {
        try {
            user = SignIn(credential);
        } catch (...) {
            // Held back until after the wait, so a real failure comes with the same delay as a
            // scripted one.
            error = std::current_exception();
        }
    }
    auto wait = WaitFrames(_script->LatencyFrames);
    co_await wait;
    if (outcome == TaskOutcome::Canceled) throw task::OperationCanceledException();
    if (outcome == TaskOutcome::Faulted) throw DatabaseError("The sign-in failed (scripted)");
    if (error) std::rethrow_exception(error);
    co_return user;
}

std::shared_ptr<IBackendUser> LocalAccounts::SignIn(const Credential& credential) {
    if (!_store) throw DatabaseError("The backend database is not available");
    if (credential.Provider != PlayGamesProvider) throw DatabaseError("Unknown sign-in provider");
    std::shared_ptr<IBackendUser> user;
    _store->Write([&](SqliteStore& store) {
        auto code = store.Prepare("SELECT player_id, display_name FROM auth_codes WHERE code = ?1");
        code.Bind(1, credential.Token);
        if (!code.Step()) throw DatabaseError("The auth code is not valid or was used already");
        const std::string playerId = code.Text(0);
        const std::string displayName = code.Text(1);
        store.Prepare("DELETE FROM auth_codes WHERE code = ?1").Bind(1, credential.Token).Run();

        // A returning player already has a row: the insert is ignored and the fresh random id
        // dropped. This rests on player_id being unique in the table.
        store.Prepare("INSERT OR IGNORE INTO accounts (player_id, user_id, display_name) VALUES (?1, ?2, ?3)")
            .Bind(1, playerId)
            .Bind(2, device::RandomHexString(UserIdBytes))
            .Bind(3, displayName)
            .Run();
        // The ignored insert leaves an existing row as it was, so a changed display name needs its
        // own update.
        store.Prepare("UPDATE accounts SET display_name = ?2 WHERE player_id = ?1")
            .Bind(1, playerId)
            .Bind(2, displayName)
            .Run();
        // The user id is read back because the one generated above counts only for a new player.
        auto account = store.Prepare("SELECT user_id FROM accounts WHERE player_id = ?1");
        account.Bind(1, playerId);
        if (!account.Step()) throw DatabaseError("The account was not made");
        const std::string userId = account.Text(0);
        // Signing in as another player replaces the device's session instead of adding a second
        // one, given a unique device_id.
        store.Prepare("INSERT OR REPLACE INTO sessions (device_id, user_id) VALUES (?1, ?2)")
            .Bind(1, _deviceId)
            .Bind(2, userId)
            .Run();
        user = std::make_shared<LocalUser>(userId, displayName);
    });
    return user;
}

// Null covers several cases: no store, no session for this device, a session whose account is
// missing, or a failed read.
std::shared_ptr<IBackendUser> LocalAccounts::CurrentUser() {
    if (!_store) return nullptr;
    std::shared_ptr<IBackendUser> user;
    try {
        _store->Read([&](SqliteStore& store) {
            auto row = store.Prepare(
                "SELECT accounts.user_id, accounts.display_name FROM sessions JOIN accounts "
                "ON accounts.user_id = sessions.user_id WHERE sessions.device_id = ?1");
            row.Bind(1, _deviceId);
            if (row.Step()) user = std::make_shared<LocalUser>(row.Text(0), row.Text(1));
        });
    } catch (const StoreError& error) {
        // As a backend that cannot restore its session: the player signs in again.
        device::Console::Error(std::string("Accounts: the session could not be read: ") + error.what());
    }
    return user;
}

// Only this device's session row goes. The account stays, so the player's next sign-in gets the
// same user id.
void LocalAccounts::SignOut() {
    _calls->Record("Auth.SignOut");
    if (!_store) return;
    try {
        _store->Write([&](SqliteStore& store) {
            store.Prepare("DELETE FROM sessions WHERE device_id = ?1").Bind(1, _deviceId).Run();
        });
    } catch (const StoreError& error) {
        device::Console::Error(std::string("Accounts: the session could not be ended: ") + error.what());
    }
}

}  // namespace engine::services
