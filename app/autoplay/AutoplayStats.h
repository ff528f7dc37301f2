#pragma once

#include <string>

namespace qf::app {

struct LevelResult {
    double Seconds = 0;
    int Kills = 0;
    int StealthHits = 0;
    int DamageTaken = 0;
};

// What the bot did, level by level and in all: the level's time on the game clock, the enemies
// killed, the hits on enemies that were still patrolling, and the life the player lost.
class AutoplayStats {
  public:
    void BeginLevel(double now);
    bool IsLevelRunning() const noexcept { return _running; }
    // Game seconds since the level began; 0 when none runs.
    double LevelSeconds(double now) const { return _running ? now - _levelStart : 0; }

    void RecordKill();
    void RecordHit(bool stealth);
    int LevelKills() const noexcept { return _level.Kills; }
    int LevelHits() const noexcept { return _levelHits; }

    // Ends the running level as cleared and adds it to the totals.
    LevelResult ClearLevel(double now, int damageTaken);
    // Ends the running level without counting it.
    void AbandonLevel();

    int LevelsCleared() const noexcept { return _levelsCleared; }
    const LevelResult& Totals() const noexcept { return _totals; }

    // "level cleared in 41.3 s: 4 kills, 3 stealth hits, 1 damage taken"
    static std::string ClearedLine(const LevelResult& level);
    // "autoplay: 2 levels cleared in 83.0 s: 8 kills, 6 stealth hits, 2 damage taken"
    std::string SummaryLine() const;

  private:
    bool _running = false;
    double _levelStart = 0;
    LevelResult _level;
    int _levelHits = 0;
    LevelResult _totals;
    int _levelsCleared = 0;
};

}  // namespace qf::app
