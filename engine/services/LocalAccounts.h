#pragma once

#include <memory>
#include <string>

#include "engine/services/IAccounts.h"
#include "engine/services/Journal.h"
#include "engine/services/LocalRealtimeDatabase.h"
#include "engine/services/SqliteStore.h"
#include "engine/services/StandInScript.h"

namespace engine::services {

// How the local accounts answer; the "accounts" section of script.json:
//   { "signIn": "Faulted", "latencyFrames": 2 }
struct AccountsScript {
    TaskOutcome SignIn = TaskOutcome::Completed;
    int LatencyFrames = 1;

    static AccountsScript From(const StandInScript& script);
};

// The backend's accounts in its SQLite file. A game-services auth code is good for one sign-in;
// the first sign-in of a player makes its user, with an id every later sign-in of that player
// gets again, on any device. Which user a device is signed in as is kept per device id, so it
// outlives the run, as the backend's own session does.
class LocalAccounts : public IAccounts {
  public:
    // A null store stands for a database that did not open: every sign-in faults.
    LocalAccounts(std::shared_ptr<SqliteStore> store, std::shared_ptr<AccountsScript> script,
                  std::shared_ptr<IJournal> calls, std::string deviceId);

    Credential PlayGamesCredential(std::string_view serverAuthCode) override;
    task::Task<std::shared_ptr<IBackendUser>> SignInWithCredentialAsync(Credential credential) override;
    std::shared_ptr<IBackendUser> CurrentUser() override;
    void SignOut() override;

  private:
    std::shared_ptr<IBackendUser> SignIn(const Credential& credential);

    std::shared_ptr<SqliteStore> _store;
    std::shared_ptr<AccountsScript> _script;
    std::shared_ptr<IJournal> _calls;
    std::string _deviceId;
};

}  // namespace engine::services
