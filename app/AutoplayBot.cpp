/*
 * Plays the game from inside its frame loop. An Update handler decides what to do and queues the
 * touches, and an EndOfFrame handler lets the level probe record the frame. Each update first
 * deals with the consent panel and the scene service, then attaches to a loaded level or taps the
 * play button, and plays whatever level is attached. Probe and planner live from StartLevel to
 * EndLevel, and the planner holds a reference to the probe, so it must be destroyed first. After
 * Fail the updates do nothing more and the loop has been asked to quit.
 */
#include "app/AutoplayBot.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/autoplay/LevelProbe.h"
#include "engine/device/Screen.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/TimeType.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTesting.h"
#include "game/startup/GameRuntime.h"
#include "game/startup/ISceneManagementService.h"

namespace qf::app {

namespace {

// Before the scene manager's end of frame, which may unload the level.
constexpr int kObserveOrder = engine::loop::HandlerOrder::Ticks - 500;

// The flush in endl brings the line out at once, even when the output goes to a pipe.
void Print(const std::string& line) { std::cout << line << std::endl; }

// The cast drops the fraction instead of rounding: 83.9 becomes "83 s".
std::string Seconds(double seconds) { return std::to_string(static_cast<int>(seconds)) + " s"; }

}  // namespace

// The mere presence of the variable turns tracing on, so QF_AUTOPLAY_TRACE=0 does too.
AutoplayBot::AutoplayBot(GameRuntime& game)
    : _game(game), _joystick(game.Render().Input()), _trace(std::getenv("QF_AUTOPLAY_TRACE") != nullptr) {
    engine::loop::FrameLoop& loop = game.Loop();
    // After the components' Start, so a panel that starts waiting this frame hears the tap.
    _hook = loop.AddHandler(engine::loop::Phase::Update, engine::loop::HandlerOrder::Ticks + 1,
                            [this] { Step(); });
    _endOfFrameHook = loop.AddHandler(engine::loop::Phase::EndOfFrame, kObserveOrder, [this] { EndFrame(); });
}

// The callbacks capture this, so they are cut off before the state they use goes away. The two
// subscriptions are null if Connect never found the scene service.
AutoplayBot::~AutoplayBot() {
    _hook->Dispose();
    _endOfFrameHook->Dispose();
    if (_sceneInitialized) _sceneInitialized->Dispose();
    if (_switchStarted) _switchStarted->Dispose();
    _planner.reset();
    _level.reset();
}

double AutoplayBot::Now() const {
    // Unscaled: slow motion must not stretch the time bound.
    return _game.Loop().TaskScheduler().Elapsed(engine::time::TimeType::Unscaled);
}

void AutoplayBot::Step() {
    if (_failed) return;
    AcceptConsent();
    Connect();
    const double now = Now();

    engine::scene::SceneManager& scenes = _game.Scenes();
    engine::scene::Scene* gameplay = scenes.GetSceneByIndex(static_cast<int>(SceneIndex::Gameplay));
    std::shared_ptr<engine::di::Container> container = gameplay ? gameplay->Container() : nullptr;
    // A different container means the gameplay scene was replaced under the probe. If the scene
    // and the old container are both gone, the two sides are null and compare equal, so IsGone has
    // to notice that case.
    if (_level && (_level->IsGone() || container != _levelContainer.lock())) EndLevel();
    if (!_level) {
        if (_sceneSettled && gameplay && gameplay->IsLoaded() && container) StartLevel(now);
        // StartLevel may find the level still incomplete and attach nothing; the play button then
        // gets its turn in the same update.
        if (!_level) EnterLevel(now);
    }
    if (_level) PlayLevel(now);

    // A negative _requestedAt means that no level has been asked for, so the time before the first
    // request is free. A request at 10 s fails once the clock passes 250 s, whether or not a level
    // was attached by then.
    if (!_failed && _requestedAt >= 0 && now - _requestedAt > kLevelTimeLimit) {
        if (_level) {
            Fail("level not cleared within " + Seconds(kLevelTimeLimit) + ": " + _level->Describe());
        } else {
            Fail("no level started within " + Seconds(kLevelTimeLimit) + " of asking for it");
        }
    }
}

void AutoplayBot::EndFrame() {
    // The level can end between Step and the end of the same frame, so it is checked again here.
    if (_level && !_level->IsGone()) _level->Observe();
}

void AutoplayBot::AcceptConsent() {
    // The panel lives in the root scene, which goes once the game has loaded.
    engine::scene::SceneManager& scenes = _game.Scenes();
    if (!scenes.GetSceneByIndex(static_cast<int>(SceneIndex::Root)) || !scenes.Find(AcceptConsentPath))
        return;
    // The panel hides inside the click, so the tap counts by what took it.
    if (engine::ui::PressByPath(AcceptConsentPath, _game.Ui(), scenes).Clicked) ++_presses;
}

void AutoplayBot::Connect() {
    // Tried on every update until the root container offers the service; from then on the kept
    // pointer ends the search here.
    if (_sceneService) return;
    const std::shared_ptr<engine::di::Container> root = _game.RootContainer();
    if (!root || !root->HasBinding<ISceneManagementService>()) return;
    _sceneService = root->Resolve<ISceneManagementService>();
    _sceneInitialized = _sceneService->OnSceneInitialized()->Subscribe(
        [this](const engine::rx::Unit&) { _sceneSettled = true; });
    _switchStarted = _sceneService->OnSceneSwitchStarted()->Subscribe(
        [this](const engine::rx::Unit&) { _sceneSettled = false; });
}

void AutoplayBot::EnterLevel(double now) {
    if (!_sceneService || !_sceneSettled) return;
    engine::scene::SceneManager& scenes = _game.Scenes();
    const engine::scene::Scene* main = scenes.GetSceneByIndex(static_cast<int>(SceneIndex::Main));
    if (!main || !main->IsLoaded()) return;
    // The play button is tapped like a finger would: down, and up a frame later, through the
    // input queue, so whatever covers the button takes the touch instead.
    engine::scene::GameObject* button = scenes.Find(PlayButtonPath);
    // After a tap at 10.0 s the next goes out at 11.0 s at the earliest. The starting value of
    // -1e9 lets the first one through.
    if (!button || _playTapAt > now - kTapRepeatSeconds) return;
    // The button's centre is read just below, so the layout has to be current first.
    _game.Ui().UpdateLayout();
    const float height = static_cast<float>(engine::device::Screen::Height());
    // Flipping the y axis is its own inverse.
    const glm::vec2 point = engine::input::Input::ToBottomLeft(engine::ui::ScreenCenterOf(*button), height);
    engine::input::Input& input = _game.Render().Input();
    input.Enqueue(engine::input::InputEvent{engine::input::InputEventKind::PointerDown, point});
    input.Enqueue(engine::input::InputEvent{engine::input::InputEventKind::PointerUp, point}, 1);
    _playTapAt = now;
    ++_presses;
    // Only the first tap starts the clock; a repeated one must not buy more time.
    if (_requestedAt < 0) _requestedAt = now;
}

void AutoplayBot::StartLevel(double now) {
    engine::scene::Scene* gameplay = _game.Scenes().GetSceneByIndex(static_cast<int>(SceneIndex::Gameplay));
    const std::shared_ptr<engine::di::Container> container = gameplay->Container();
    _level = LevelProbe::TryAttach(container, _game.Navigation(), _stats);
    // Nothing has been changed yet, so a failed attach is simply tried again on a later update.
    if (!_level) return;
    _levelContainer = container;
    // A level that came up without a tap is timed from here; otherwise the earlier request stands.
    if (_requestedAt < 0) _requestedAt = now;
    _stats.BeginLevel(now);
    _planner = std::make_unique<AutoplayPlanner>(*_level);
    _rideStarted = false;
    _deadSince = -1;
    _heldFrames = 0;
    _joystick.Release();
}

// Leaves _requestedAt alone, so a level that ends without a ride out gives the next attempt no
// fresh time.
void AutoplayBot::EndLevel() {
    _joystick.Release();
    if (_stats.IsLevelRunning()) _stats.AbandonLevel();
    _planner.reset();
    _level.reset();
    _levelContainer.reset();
}

void AutoplayBot::PlayLevel(double now) {
    if (_rideStarted) {
        _joystick.Release();
        return;
    }
    // Tested before the player's health, so a ride that has begun counts as a cleared level
    // whatever happens next. The flag set here keeps the level from being counted again on later
    // updates.
    if (_level->RideStarted()) {
        const LevelResult result = _stats.ClearLevel(now, _level->DamageTaken());
        Print(AutoplayStats::ClearedLine(result));
        _rideStarted = true;
        // The next floor's time runs from here: the ride leads straight to it.
        _requestedAt = now;
        _joystick.Release();
        return;
    }
    if (!_level->PlayerAlive()) {
        _joystick.Release();
        if (_deadSince < 0) _deadSince = now;
        if (now - _deadSince > kDeathGrace) Fail("the player died: " + _level->Describe());
        return;
    }

    const PlannerInput input = _level->Snapshot(now);
    const PlannerDecision decision = _planner->Plan(input);
    if (_trace && (decision.Mode != _tracedMode || now - _tracedAt >= 1.0)) {
        _tracedMode = decision.Mode;
        _tracedAt = now;
        char text[256];
        const auto target = _planner->Target();
        // Text beyond 255 characters is cut off. The string from Describe lives until the call
        // returns, so its pointer stays valid.
        std::snprintf(text, sizeof(text), "autoplay trace %.2f: %s at (%.2f, %.2f) target %d, %s", now,
                      ToString(decision.Mode), input.PlayerPosition.x, input.PlayerPosition.z,
                      target ? static_cast<int>(*target) : -1, _level->Describe().c_str());
        Print(text);
    }
    if (_joystick.IsHeld() && decision.Direction) {
        // A touch something else took never starts the drag: lift the thumb and press again.
        _heldFrames = _level->IsDragging() ? 0 : _heldFrames + 1;
        // Reached on the sixth held update in a row without a drag. Only the lift is queued now;
        // the return leaves the new press to a later update.
        if (_heldFrames > kPressRetryFrames) {
            _heldFrames = 0;
            _joystick.Release();
            return;
        }
    } else {
        _heldFrames = 0;
    }
    const glm::vec2 screen(static_cast<float>(engine::device::Screen::Width()),
                           static_cast<float>(engine::device::Screen::Height()));
    _joystick.Steer(decision.Direction, screen);
}

// The flag stops Step for good, and main reads it after the loop to choose the exit code.
void AutoplayBot::Fail(const std::string& why) {
    _failed = true;
    _failure = why;
    Print("autoplay: " + why);
    _joystick.Release();
    _game.Loop().RequestQuit();
}

}  // namespace qf::app
