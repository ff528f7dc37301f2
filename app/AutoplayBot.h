#pragma once

#include <memory>
#include <string>

#include "app/autoplay/AutoplayPlanner.h"
#include "app/autoplay/AutoplayStats.h"
#include "app/autoplay/JoystickDriver.h"
#include "engine/rx/Disposable.h"

namespace engine::di {
class Container;
}

namespace qf {
class GameRuntime;
class ISceneManagementService;
}  // namespace qf

namespace qf::app {

class LevelProbe;

// The built-in player of --autoplay. It plays through the game's real inputs, as a finger would:
// taps the consent panel's accept button through the UI's hit testing, taps the main screen's
// play button through the pointer, drags
// the joystick after the planner's directions until every enemy is down, walks into the elevator
// and starts over on the next floor. One line per cleared level; a level not cleared within the
// time bound ends the run as failed.
class AutoplayBot {
  public:
    static constexpr const char* AcceptConsentPath = "StartCanvas/ConsentPanel/Window/AcceptButton";
    static constexpr const char* PlayButtonPath = "MainScreenCanvas/PlayButton";
    // Game seconds before an unanswered tap on the play button is tried again.
    static constexpr double kTapRepeatSeconds = 1;
    // Game seconds a level may take, from the request to enter it until the ride out.
    static constexpr double kLevelTimeLimit = 240;
    // Game seconds a dead player is given before the level counts as lost.
    static constexpr double kDeathGrace = 5;
    // Frames the joystick may stay held without dragging before the thumb is lifted and pressed
    // again (something on top took the touch).
    static constexpr int kPressRetryFrames = 5;

    explicit AutoplayBot(GameRuntime& game);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    int Presses() const { return _presses; }
    int LevelsCleared() const { return _stats.LevelsCleared(); }
    bool Failed() const { return _failed; }
    const std::string& FailureReason() const { return _failure; }
    // "autoplay: N levels cleared in S s: ..."
    std::string Summary() const { return _stats.SummaryLine(); }

  private:
    void Step();
    void EndFrame();
    void AcceptConsent();
    void Connect();
    void EnterLevel(double now);
    void PlayLevel(double now);
    void StartLevel(double now);
    void EndLevel();
    void Fail(const std::string& why);
    double Now() const;

    GameRuntime& _game;
    engine::rx::DisposablePtr _hook;
    engine::rx::DisposablePtr _endOfFrameHook;
    engine::rx::DisposablePtr _sceneInitialized;
    engine::rx::DisposablePtr _switchStarted;
    std::shared_ptr<ISceneManagementService> _sceneService;
    int _presses = 0;
    double _playTapAt = -1e9;

    // The scene service has finished its last switch or first load.
    bool _sceneSettled = false;
    // When the bot asked for the level; the level's time bound counts from here.
    double _requestedAt = -1;
    std::weak_ptr<engine::di::Container> _levelContainer;
    std::unique_ptr<LevelProbe> _level;
    bool _rideStarted = false;
    double _deadSince = -1;

    AutoplayStats _stats;
    JoystickDriver _joystick;
    std::unique_ptr<AutoplayPlanner> _planner;
    int _heldFrames = 0;

    // QF_AUTOPLAY_TRACE set: a line on every change of plan and every game second.
    bool _trace = false;
    PlanMode _tracedMode = PlanMode::Idle;
    double _tracedAt = -1e9;

    bool _failed = false;
    std::string _failure;
};

}  // namespace qf::app
