/*
 * Serves two session limits, one in minutes and one in seconds, from a copy taken at construction;
 * a field the creator leaves unset keeps its default of 30 minutes or 10 seconds.
 */
#pragma once

#include <tuple>

#include "game/analytics/IAnalyticsConfig.h"

namespace qf {

// The authored session settings (content/config/AnalyticsConfig.json).
class AnalyticsConfig : public IAnalyticsConfig {
  public:
    using Interfaces = std::tuple<IAnalyticsConfig>;

    struct Fields {
        float SessionTimeoutInMinutes = 30.0f;
        float SessionMinTimeInSeconds = 10.0f;
    };

    explicit AnalyticsConfig(Fields fields) : _fields(fields) {}

    float SessionTimeoutInMinutes() const override { return _fields.SessionTimeoutInMinutes; }
    float SessionMinTimeInSeconds() const override { return _fields.SessionMinTimeInSeconds; }

  private:
    Fields _fields;
};

}  // namespace qf
