#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/IGameServices.h"
#include "engine/services/Journal.h"
#include "engine/services/SqliteStore.h"
#include "engine/services/StandInScript.h"

namespace engine::services {

// How the local game services answer a sign-in.
enum class SignInOutcome { Success, Cancel, EmptyAuthCode };

std::optional<SignInOutcome> ParseSignInOutcome(std::string_view name);
const char* ToString(SignInOutcome outcome);

// The "gameServices" section of script.json:
//   { "signIn": "Cancel", "latencyFrames": 2, "playerId": "p1", "displayName": "Ann" }
// Every device on one backend folder is the same player unless the script names another.
struct GameServicesScript {
    // Unset: a window asks the player; headless, the sign-in succeeds.
    std::optional<SignInOutcome> SignIn;
    int LatencyFrames = 1;
    std::string PlayerId = "local-player";
    std::string DisplayName = "Local Player";

    static GameServicesScript From(const StandInScript& script);
};

// The game-services stand-in. A successful sign-in leaves a one-time server auth code in the
// backend's SQLite file, which the local accounts exchange for the player's user. Calls go to
// "game_services.jsonl" in the backend folder, without the codes.
class LocalGameServices : public IGameServices {
  public:
    static constexpr const char* CallsFileName = "game_services.jsonl";

    // Asks the player whether to sign in as `displayName`; `answer` is called once, on the main thread.
    using Prompt = std::function<void(const std::string& displayName, std::function<void(bool)> answer)>;

    static std::shared_ptr<LocalGameServices> InFolder(const std::filesystem::path& folder,
                                                       std::shared_ptr<SqliteStore> store,
                                                       UtcClock clock = SystemUtcClock());

    // A null store stands for a backend database that did not open: sign-ins yield no code.
    LocalGameServices(std::shared_ptr<GameServicesScript> script, std::shared_ptr<IJournal> calls,
                      std::shared_ptr<SqliteStore> store);
    ~LocalGameServices() override;

    // The window's prompt; without one (headless) an unscripted sign-in succeeds.
    void SetPrompt(Prompt prompt);

    void InitializeInstance(const GameServicesClientConfig& config) override;
    void SetDebugLogEnabled(bool enabled) override;
    void Activate() override;
    void Authenticate(std::function<void(bool success)> onResult) override;
    std::string GetServerAuthCode() override;
    void SignOut() override;

    GameServicesScript& Script();

  private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace engine::services
