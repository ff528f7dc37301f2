/*
 * Lets a unit test set the attribution answers and then read back which calls arrived. The base
 * writes to a MemoryJournal that this class also holds under its concrete type, so the recorded
 * entries can be queried.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/services/Journal.h"
#include "engine/services/LocalAttribution.h"

namespace engine::services {

// The attribution stand-in in memory, for unit tests.
class FakeAttribution : public LocalAttribution {
  public:
    // Bases are initialised before members, so the base gets its copy of the pointer before the
    // move empties the parameter.
    explicit FakeAttribution(std::string deviceId = "0123456789abcdef0123456789abcdef",
                             std::shared_ptr<MemoryJournal> calls = std::make_shared<MemoryJournal>())
        : LocalAttribution(AttributionScript{}, std::move(deviceId), calls), _calls(std::move(calls)) {}

    void SetAdid(std::optional<std::string> adid) { Script().Adid = std::move(adid); }
    void SetAdvertisingId(std::optional<std::string> id) { Script().AdvertisingId = std::move(id); }
    void SetIdfa(std::string idfa) { Script().Idfa = std::move(idfa); }
    void SetLatencyFrames(int frames) { Script().LatencyFrames = frames; }

    MemoryJournal& Calls() const { return *_calls; }

  private:
    std::shared_ptr<MemoryJournal> _calls;
};

}  // namespace engine::services
