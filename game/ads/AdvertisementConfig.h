/*
 * Keeps the ad pacing numbers in one plain struct, copied in at construction and read through the
 * interface's getters; no member changes them afterwards.
 */
#pragma once

#include <tuple>

#include "game/ads/IAdvertisementConfig.h"

namespace qf {

// The authored ad pacing settings (content/config/AdvertisementConfig.json).
class AdvertisementConfig : public IAdvertisementConfig {
  public:
    using Interfaces = std::tuple<IAdvertisementConfig>;

    // Lets the values be filled in by name before the config object exists. A field that is not
    // set stays 0.
    struct Fields {
        int InterstitialsUnlockLevel = 0;
        int InterstitialsShowInterval = 0;
        int InterstitialsTimeIntervalInSeconds = 0;
        int BannersUnlockLevel = 0;
    };

    explicit AdvertisementConfig(Fields fields) : _fields(fields) {}

    int InterstitialsUnlockLevel() const override { return _fields.InterstitialsUnlockLevel; }
    int BannersUnlockLevel() const override { return _fields.BannersUnlockLevel; }
    int InterstitialsShowInterval() const override { return _fields.InterstitialsShowInterval; }
    int InterstitialsTimeIntervalInSeconds() const override {
        return _fields.InterstitialsTimeIntervalInSeconds;
    }

  private:
    Fields _fields;
};

}  // namespace qf
