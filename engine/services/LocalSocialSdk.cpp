/*
 * Plays the social SDK from a script and journals the calls that start or change it. Init records
 * the request, then finishes after the scripted number of frames, updating the shared State before
 * the caller's callback runs. IsInitialized combines that state with the script.
 */
#include "engine/services/LocalSocialSdk.h"

#include <stdexcept>

namespace engine::services {

SocialScript SocialScript::From(const StandInScript& script) {
    SocialScript result;
    result.InitSucceeds = script.Bool("initSucceeds", result.InitSucceeds);
    result.AlreadyInitialized = script.Bool("alreadyInitialized", result.AlreadyInitialized);
    result.LatencyFrames = script.NonNegativeInt("latencyFrames", result.LatencyFrames);
    return result;
}

struct LocalSocialSdk::State {
    SocialScript script;
    std::shared_ptr<IJournal> calls;
    bool initialized = false;
};

std::shared_ptr<LocalSocialSdk> LocalSocialSdk::InFolder(const std::filesystem::path& folder,
                                                         UtcClock clock) {
    return std::make_shared<LocalSocialSdk>(
        SocialScript::From(StandInScript(folder, "social")),
        std::make_shared<JsonLinesJournal>(folder / CallsFileName, clock));
}

LocalSocialSdk::LocalSocialSdk(SocialScript script, std::shared_ptr<IJournal> calls)
    : _state(std::make_shared<State>()) {
    if (!calls) throw std::invalid_argument("calls");
    _state->script = std::move(script);
    _state->calls = std::move(calls);
}

LocalSocialSdk::~LocalSocialSdk() = default;

SocialScript& LocalSocialSdk::Script() { return _state->script; }

bool LocalSocialSdk::IsInitialized() const {
    // The script flag counts even before Init has been called, and is not copied into the state.
    return _state->initialized || _state->script.AlreadyInitialized;
}

void LocalSocialSdk::Init(std::function<void()> onInitComplete) {
    _state->calls->Record("Init");
    std::weak_ptr<State> weak = _state;
    // The weak pointer keeps a pending Init from prolonging the life of State. If the SDK is
    // destroyed during the wait, neither the journal line nor the callback follows.
    AfterFrames(_state->script.LatencyFrames, [weak, onInitComplete = std::move(onInitComplete)] {
        auto state = weak.lock();
        if (!state) return;
        // Once true it stays true, so a later Init scripted to fail does not undo an earlier
        // success. InitSucceeds is read on completion, not when Init is called.
        state->initialized = state->initialized || state->script.InitSucceeds;
        nlohmann::ordered_json args;
        args["initialized"] = state->initialized;
        state->calls->Record("InitCompleted", std::move(args));
        // Runs after a failed start too, so the caller has to ask IsInitialized for the result.
        if (onInitComplete) onInitComplete();
    });
}

void LocalSocialSdk::ActivateApp() {
    nlohmann::ordered_json args;
    args["initialized"] = IsInitialized();
    _state->calls->Record("ActivateApp", std::move(args));
}

void LocalSocialSdk::SetAdvertiserTrackingEnabled(bool enabled) {
    nlohmann::ordered_json args;
    args["enabled"] = enabled;
    _state->calls->Record("SetAdvertiserTrackingEnabled", std::move(args));
}

}  // namespace engine::services
