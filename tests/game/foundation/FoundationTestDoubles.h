/*
 * Lets a test play the dispatcher and the scene service by hand. The overrides return public
 * subjects as observables, so code under test subscribes through the interface while the test
 * pushes values with OnNext on the same subject. Scene commands do nothing by themselves, which
 * leaves the test to announce what a real switch would have caused.
 */
#pragma once

// Test doubles shared by the state machine, reactive and container tests. Everything lives in
// an unnamed namespace so that other test files may use the same names for their own doubles.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/foundation/dispatcher/IDispatcher.h"
#include "game/foundation/logging/ILogger.h"
#include "game/startup/ISceneManagementService.h"
#include "tests/support/RecordingLogger.h"

namespace qf::doubles {
namespace {

using qf::testing::RecordingLogger;

class FakeDispatcher : public IDispatcher {
  public:
    using Unit = engine::rx::Unit;

    engine::rx::Observable<Unit> OnUpdate() const override { return Update; }
    engine::rx::Observable<Unit> OnLateUpdate() const override { return LateUpdate; }
    engine::rx::Observable<bool> OnApplicationFocus() const override { return Bools; }
    engine::rx::Observable<bool> OnApplicationPause() const override { return Bools; }
    engine::rx::Observable<Unit> OnApplicationQuit() const override { return Units; }
    engine::rx::Observable<Unit> OnApplicationPauseEnter() const override { return Units; }
    engine::rx::Observable<Unit> OnApplicationPauseExit() const override { return Units; }

    // Update goes out before late update, so late subscribers see what the update subscribers did
    // in the same frame.
    void Frame() {
        Update->OnNext({});
        LateUpdate->OnNext({});
    }

    std::shared_ptr<engine::rx::Subject<Unit>> Update = std::make_shared<engine::rx::Subject<Unit>>();
    std::shared_ptr<engine::rx::Subject<Unit>> LateUpdate = std::make_shared<engine::rx::Subject<Unit>>();
    // Focus and pause share this subject, so a value pushed here reaches the subscribers of both.
    std::shared_ptr<engine::rx::Subject<bool>> Bools = std::make_shared<engine::rx::Subject<bool>>();
    // Shared by quit, pause enter and pause exit: one push fires the three of them, and a test
    // cannot raise them apart.
    std::shared_ptr<engine::rx::Subject<Unit>> Units = std::make_shared<engine::rx::Subject<Unit>>();
};

class FakeSceneManagementService : public ISceneManagementService {
  public:
    using Unit = engine::rx::Unit;

    void SwitchToGameplayScene() override {}
    void SwitchToMainScene() override {}
    engine::rx::Observable<Unit> OnSceneInitialized() const override { return SceneInitialized; }
    engine::rx::Observable<Unit> OnSceneSwitchStarted() const override { return SceneSwitchStarted; }
    // The task is already complete, so an awaiting caller goes on without waiting.
    // SceneInitialized is not raised here and has to be pushed separately.
    engine::task::Task<> LoadInitialScene(int, engine::scene::Handle<engine::ui::CanvasGroup>) override {
        return engine::task::CompletedTask();
    }
    void ReloadSavegameScene() override {}

    std::shared_ptr<engine::rx::Subject<Unit>> SceneInitialized =
        std::make_shared<engine::rx::Subject<Unit>>();
    std::shared_ptr<engine::rx::Subject<Unit>> SceneSwitchStarted =
        std::make_shared<engine::rx::Subject<Unit>>();
};

}  // namespace
}  // namespace qf::doubles
