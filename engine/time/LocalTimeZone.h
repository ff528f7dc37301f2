#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::time {

// The device's time zone. CI machines run in UTC, so tests and the debug tools can put the whole
// process into another zone by name. Without a time-zone database every offset is zero.
class LocalTimeZone {
  public:
    static constexpr int MaxOffsetMinutes = 14 * 60;

    // Switches the process to the named zone ("Europe/Berlin"); false and no change when unknown.
    static bool SetOverride(std::string_view zoneName);
    static void ClearOverride();
    static std::optional<std::string> OverrideName();

    // The zone in use: the override, else TZ when it names a zone, else the system's zone.
    static std::string Name();
    static bool DatabaseAvailable();

    // Offsets are whole minutes (seconds of old local mean times truncated) within +-14:00,
    // because that is all a date-time offset can carry.
    static int OffsetMinutesAtUtc(int64_t utcTicks);
    // For a local clock value: inside a spring-forward gap the offset before the gap is used,
    // inside a fall-back overlap the earlier of the two instants.
    static int OffsetMinutesAtLocal(int64_t clockTicks);
};

// Puts the process into a zone for the lifetime of the object, then restores the previous one.
class ScopedLocalTimeZone {
  public:
    explicit ScopedLocalTimeZone(std::string_view zoneName);
    ~ScopedLocalTimeZone();
    ScopedLocalTimeZone(const ScopedLocalTimeZone&) = delete;
    ScopedLocalTimeZone& operator=(const ScopedLocalTimeZone&) = delete;

    // False when the zone is unknown (no database installed); the zone is then unchanged.
    bool Applied() const { return _applied; }

  private:
    std::optional<std::string> _previous;
    bool _applied = false;
};

}  // namespace engine::time
