#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/ISocialSdk.h"
#include "engine/services/Journal.h"
#include "engine/services/StandInScript.h"

namespace engine::services {

// How the local social SDK answers; the "social" section of script.json.
struct SocialScript {
    bool InitSucceeds = true;
    // As if another part of the app had started the SDK already.
    bool AlreadyInitialized = false;
    int LatencyFrames = 0;

    static SocialScript From(const StandInScript& script);
};

// The social SDK stand-in: every call is one JSON line in "social.jsonl" of the backend folder.
class LocalSocialSdk : public ISocialSdk {
  public:
    static constexpr const char* CallsFileName = "social.jsonl";

    static std::shared_ptr<LocalSocialSdk> InFolder(const std::filesystem::path& folder,
                                                    UtcClock clock = SystemUtcClock());

    LocalSocialSdk(SocialScript script, std::shared_ptr<IJournal> calls);
    ~LocalSocialSdk() override;

    bool IsInitialized() const override;
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void SetAdvertiserTrackingEnabled(bool enabled) override;

  protected:
    SocialScript& Script();

  private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace engine::services
