/*
 * Lets a unit test choose how the social SDK's start-up behaves and inspect the calls it received.
 * The journal is shared with the base, which fills it.
 */
#pragma once

#include <memory>

#include "engine/services/Journal.h"
#include "engine/services/LocalSocialSdk.h"

namespace engine::services {

// The social SDK stand-in in memory, for unit tests.
class FakeSocialSdk : public LocalSocialSdk {
  public:
    // The base copies the pointer before the member initialiser moves it away, so both refer to
    // one journal.
    explicit FakeSocialSdk(std::shared_ptr<MemoryJournal> calls = std::make_shared<MemoryJournal>())
        : LocalSocialSdk(SocialScript{}, calls), _calls(std::move(calls)) {}

    void SetInitSucceeds(bool succeeds) { Script().InitSucceeds = succeeds; }
    void SetAlreadyInitialized(bool initialized) { Script().AlreadyInitialized = initialized; }
    void SetLatencyFrames(int frames) { Script().LatencyFrames = frames; }

    MemoryJournal& Calls() const { return *_calls; }

  private:
    std::shared_ptr<MemoryJournal> _calls;
};

}  // namespace engine::services
