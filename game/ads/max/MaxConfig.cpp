/*
 * Picks the ad unit id for the platform and checks the retry intervals once at construction, so
 * that later lookups can rely on them.
 */
#include "game/ads/max/MaxConfig.h"

#include <stdexcept>
#include <utility>

#include "game/foundation/device/IPlatformProvider.h"

namespace qf {

AdUnitId::AdUnitId(bool enabled, std::string adUnitIdAndroid, std::string adUnitIdIos)
    : _enabled(enabled), _adUnitIdAndroid(std::move(adUnitIdAndroid)), _adUnitIdIos(std::move(adUnitIdIos)) {}

std::string AdUnitId::GetAdUnitId(const IPlatformProvider& platformProvider) const {
    return platformProvider.Platform() == engine::device::Platform::IPhonePlayer ? _adUnitIdIos
                                                                                 : _adUnitIdAndroid;
}

MaxConfig::MaxConfig(Fields fields) : _fields(std::move(fields)) {
    // GetRetryInterval calls front() and back(), which are undefined on an empty vector; this
    // check is what allows it to do so unguarded.
    if (_fields.RetryIntervals.empty()) throw std::invalid_argument("The retry intervals must not be empty");
    for (int interval : _fields.RetryIntervals) {
        if (interval < MinRetryIntervalSeconds)
            throw std::invalid_argument("Every retry interval must be at least 1 second");
    }
}

// With intervals {2, 4, 8}, counts 0, 1 and 2 give 2, 4 and 8, and count 3 or more stays at 8. A
// negative count gives the first.
int MaxConfig::GetRetryInterval(int retryCount) const {
    const auto& intervals = _fields.RetryIntervals;
    if (retryCount < 0) return intervals.front();
    const auto index = static_cast<std::size_t>(retryCount);
    return index < intervals.size() ? intervals[index] : intervals.back();
}

}  // namespace qf
