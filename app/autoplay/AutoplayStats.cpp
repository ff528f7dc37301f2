/*
 * Keeps the tally of the current level and the totals of the cleared ones, and puts both into
 * words. BeginLevel zeroes the level's counts, the record calls add to them while it runs, and
 * ClearLevel folds them into the totals, while AbandonLevel leaves the totals as they were. Times
 * are differences of the `now` values passed in, so these must come from one clock.
 */
#include "app/autoplay/AutoplayStats.h"

#include <cstdio>

namespace qf::app {

namespace {

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", seconds);
    return text;
}

std::string Counts(const LevelResult& result) {
    return std::to_string(result.Kills) + " kills, " + std::to_string(result.StealthHits) +
           " stealth hits, " + std::to_string(result.DamageTaken) + " damage taken";
}

}  // namespace

void AutoplayStats::BeginLevel(double now) {
    _running = true;
    _levelStart = now;
    _level = {};
    _levelHits = 0;
}

void AutoplayStats::RecordKill() {
    if (_running) ++_level.Kills;
}

void AutoplayStats::RecordHit(bool stealth) {
    if (!_running) return;
    // Each hit counts here, but only the stealthy ones also go into the result, so LevelHits is
    // never below StealthHits.
    ++_levelHits;
    if (stealth) ++_level.StealthHits;
}

LevelResult AutoplayStats::ClearLevel(double now, int damageTaken) {
    LevelResult result = _level;
    result.Seconds = _running ? now - _levelStart : 0;
    result.DamageTaken = damageTaken;
    _running = false;
    _totals.Seconds += result.Seconds;
    _totals.Kills += result.Kills;
    _totals.StealthHits += result.StealthHits;
    _totals.DamageTaken += result.DamageTaken;
    ++_levelsCleared;
    return result;
}

void AutoplayStats::AbandonLevel() { _running = false; }

std::string AutoplayStats::ClearedLine(const LevelResult& level) {
    return "level cleared in " + Seconds(level.Seconds) + " s: " + Counts(level);
}

std::string AutoplayStats::SummaryLine() const {
    return "autoplay: " + std::to_string(_levelsCleared) + " levels cleared in " + Seconds(_totals.Seconds) +
           " s: " + Counts(_totals);
}

}  // namespace qf::app
