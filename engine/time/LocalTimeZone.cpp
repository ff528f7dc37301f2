/*
 * Finds the UTC offset, in whole minutes, that applies at a UTC instant or a local clock reading,
 * using the date library's zone database. Both queries go through ActiveZone, which prefers a
 * process-wide atomic override and otherwise uses a device zone looked up once and kept. Ticks are
 * floored to Unix seconds before the lookup. ScopedLocalTimeZone remembers the override by name
 * and sets it again at its end, so nested scopes must end in reverse order.
 */
#include "engine/time/LocalTimeZone.h"

#include <date/tz.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/time/TimeSpan.h"

namespace engine::time {

namespace {

// Seconds from 0001-01-01 to 1970-01-01.
constexpr int64_t EpochSeconds = 62'135'596'800;

// Null means no override. The zone belongs to the library's database and is never freed here.
std::atomic<const date::time_zone*> overrideZone{nullptr};

const date::time_zone* FindZone(std::string_view name) {
    try {
        return date::locate_zone(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

const date::time_zone* DeviceZone() {
    // Resolved on the first call only, so a later change to TZ has no effect.
    static const date::time_zone* const zone = []() -> const date::time_zone* {
        if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
            std::string_view name(tz);
            // POSIX allows a leading colon, so ":Europe/Berlin" is looked up as "Europe/Berlin".
            if (name.front() == ':') name.remove_prefix(1);
            // A TZ value that names no zone, such as the rule "CET-1CEST", falls through to the
            // system's zone.
            if (const auto* named = FindZone(name)) return named;
        }
        try {
            return date::current_zone();
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    return zone;
}

const date::time_zone* ActiveZone() {
    if (const auto* zone = overrideZone.load(std::memory_order_acquire)) return zone;
    return DeviceZone();
}

int ToOffsetMinutes(std::chrono::seconds offset) {
    // Division truncates toward zero: 3208 s gives 53 minutes and -3208 s gives -53.
    const auto minutes = static_cast<int>(offset.count() / 60);
    return std::clamp(minutes, -LocalTimeZone::MaxOffsetMinutes, LocalTimeZone::MaxOffsetMinutes);
}

int64_t FloorSeconds(int64_t ticks) {
    int64_t seconds = ticks / TimeSpan::TicksPerSecond;
    // Integer division rounds toward zero, so a negative remainder needs one step down: -1 tick
    // belongs to second -1, not 0.
    if (ticks % TimeSpan::TicksPerSecond < 0) --seconds;
    return seconds - EpochSeconds;
}

}  // namespace

bool LocalTimeZone::SetOverride(std::string_view zoneName) {
    const auto* zone = FindZone(zoneName);
    if (zone == nullptr) return false;
    overrideZone.store(zone, std::memory_order_release);
    return true;
}

void LocalTimeZone::ClearOverride() { overrideZone.store(nullptr, std::memory_order_release); }

std::optional<std::string> LocalTimeZone::OverrideName() {
    if (const auto* zone = overrideZone.load(std::memory_order_acquire)) return std::string(zone->name());
    return std::nullopt;
}

std::string LocalTimeZone::Name() {
    if (const auto* zone = ActiveZone()) return std::string(zone->name());
    return "UTC";
}

bool LocalTimeZone::DatabaseAvailable() { return FindZone("Etc/UTC") != nullptr; }

int LocalTimeZone::OffsetMinutesAtUtc(int64_t utcTicks) {
    const auto* zone = ActiveZone();
    if (zone == nullptr) return 0;
    const date::sys_seconds instant{std::chrono::seconds{FloorSeconds(utcTicks)}};
    return ToOffsetMinutes(zone->get_info(instant).offset);
}

int LocalTimeZone::OffsetMinutesAtLocal(int64_t clockTicks) {
    const auto* zone = ActiveZone();
    if (zone == nullptr) return 0;
    const date::local_seconds clock{std::chrono::seconds{FloorSeconds(clockTicks)}};
    const date::local_info info = zone->get_info(clock);
    // For a gap or an overlap, first describes the period before the transition; for an
    // unambiguous reading it is the only one that applies. No case split is needed: 02:30 in
    // Berlin's autumn overlap gives 120, not 60.
    return ToOffsetMinutes(info.first.offset);
}

ScopedLocalTimeZone::ScopedLocalTimeZone(std::string_view zoneName)
    : _previous(LocalTimeZone::OverrideName()) {
    _applied = LocalTimeZone::SetOverride(zoneName);
}

ScopedLocalTimeZone::~ScopedLocalTimeZone() {
    // A scope that changed nothing must restore nothing, or it would undo an override set during
    // its lifetime.
    if (!_applied) return;
    if (_previous) {
        LocalTimeZone::SetOverride(*_previous);
    } else {
        LocalTimeZone::ClearOverride();
    }
}

}  // namespace engine::time
