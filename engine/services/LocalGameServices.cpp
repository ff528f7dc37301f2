#include "engine/services/LocalGameServices.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/device/Console.h"
#include "engine/device/SecureRandom.h"

namespace engine::services {

namespace {

constexpr std::array<std::pair<SignInOutcome, const char*>, 3> OutcomeNames{{
    {SignInOutcome::Success, "Success"},
    {SignInOutcome::Cancel, "Cancel"},
    {SignInOutcome::EmptyAuthCode, "EmptyAuthCode"},
}};

constexpr size_t AuthCodeBytes = 24;

}  // namespace

std::optional<SignInOutcome> ParseSignInOutcome(std::string_view name) {
    for (const auto& [value, text] : OutcomeNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

const char* ToString(SignInOutcome outcome) {
    for (const auto& [value, text] : OutcomeNames) {
        if (value == outcome) return text;
    }
    return "Success";
}

GameServicesScript GameServicesScript::From(const StandInScript& script) {
    GameServicesScript result;
    if (script.Has("signIn")) {
        result.SignIn = script.Name("signIn", SignInOutcome::Success, ParseSignInOutcome);
    }
    result.LatencyFrames = std::max(1, script.NonNegativeInt("latencyFrames", result.LatencyFrames));
    result.PlayerId = script.String("playerId", result.PlayerId);
    result.DisplayName = script.String("displayName", result.DisplayName);
    if (result.PlayerId.empty()) result.PlayerId = GameServicesScript().PlayerId;
    return result;
}

struct LocalGameServices::State {
    std::shared_ptr<GameServicesScript> script;
    std::shared_ptr<IJournal> calls;
    std::shared_ptr<SqliteStore> store;
    Prompt prompt;
    std::string serverAuthCode;

    // Leaves a fresh code for the accounts to take; empty when the database cannot hold it.
    std::string IssueCode() {
        if (!store) return {};
        std::string code = device::RandomHexString(AuthCodeBytes);
        try {
            store->Write([&](SqliteStore& db) {
                db.Prepare("INSERT INTO auth_codes (code, player_id, display_name) VALUES (?1, ?2, ?3)")
                    .Bind(1, code)
                    .Bind(2, script->PlayerId)
                    .Bind(3, script->DisplayName)
                    .Run();
            });
        } catch (const StoreError& error) {
            device::Console::Error(std::string("Game services: no auth code: ") + error.what());
            return {};
        }
        return code;
    }

    void Finish(SignInOutcome outcome, const std::function<void(bool)>& onResult) {
        serverAuthCode = outcome == SignInOutcome::Success ? IssueCode() : std::string();
        nlohmann::ordered_json args;
        args["outcome"] = ToString(outcome);
        args["playerId"] = script->PlayerId;
        calls->Record("AuthenticateCompleted", std::move(args));
        if (onResult) onResult(outcome != SignInOutcome::Cancel);
    }
};

std::shared_ptr<LocalGameServices> LocalGameServices::InFolder(const std::filesystem::path& folder,
                                                               std::shared_ptr<SqliteStore> store,
                                                               UtcClock clock) {
    return std::make_shared<LocalGameServices>(
        std::make_shared<GameServicesScript>(GameServicesScript::From(StandInScript(folder, "gameServices"))),
        std::make_shared<JsonLinesJournal>(folder / CallsFileName, std::move(clock)), std::move(store));
}

LocalGameServices::LocalGameServices(std::shared_ptr<GameServicesScript> script,
                                     std::shared_ptr<IJournal> calls, std::shared_ptr<SqliteStore> store)
    : _state(std::make_shared<State>()) {
    if (!script) throw std::invalid_argument("script");
    if (!calls) throw std::invalid_argument("calls");
    _state->script = std::move(script);
    _state->calls = std::move(calls);
    _state->store = std::move(store);
}

LocalGameServices::~LocalGameServices() = default;

GameServicesScript& LocalGameServices::Script() { return *_state->script; }

void LocalGameServices::SetPrompt(Prompt prompt) { _state->prompt = std::move(prompt); }

void LocalGameServices::InitializeInstance(const GameServicesClientConfig& config) {
    nlohmann::ordered_json args;
    args["requestServerAuthCode"] = config.RequestServerAuthCode;
    args["forceRefresh"] = config.ForceRefresh;
    _state->calls->Record("InitializeInstance", std::move(args));
}

void LocalGameServices::SetDebugLogEnabled(bool enabled) {
    nlohmann::ordered_json args;
    args["enabled"] = enabled;
    _state->calls->Record("SetDebugLogEnabled", std::move(args));
}

void LocalGameServices::Activate() { _state->calls->Record("Activate"); }

void LocalGameServices::Authenticate(std::function<void(bool success)> onResult) {
    _state->calls->Record("Authenticate");
    std::weak_ptr<State> weak = _state;
    if (!_state->script->SignIn && _state->prompt) {
        _state->prompt(_state->script->DisplayName, [weak, onResult](bool accepted) {
            // The answer comes from the prompt's own frame; the result arrives a frame later.
            AfterFrames(1, [weak, onResult, accepted] {
                if (auto state = weak.lock())
                    state->Finish(accepted ? SignInOutcome::Success : SignInOutcome::Cancel, onResult);
            });
        });
        return;
    }
    const auto outcome = _state->script->SignIn.value_or(SignInOutcome::Success);
    AfterFrames(_state->script->LatencyFrames, [weak, onResult, outcome] {
        if (auto state = weak.lock()) state->Finish(outcome, onResult);
    });
}

std::string LocalGameServices::GetServerAuthCode() { return _state->serverAuthCode; }

void LocalGameServices::SignOut() {
    _state->calls->Record("SignOut");
    _state->serverAuthCode.clear();
}

}  // namespace engine::services
