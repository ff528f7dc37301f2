#pragma once

// Doubles for the player-services tests: a dispatcher whose pause, quit and frame streams are
// raised by hand, a clock set by hand and a data folder of its own for the device stores.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/device/LocalNotifications.h"
#include "engine/device/PreferenceStore.h"
#include "engine/rx/Subject.h"
#include "engine/time/DateTimeOffset.h"
#include "game/foundation/dispatcher/IDispatcher.h"
#include "game/foundation/time/ITimeProvider.h"

namespace qf::servicestesting {

class ManualDispatcher : public IDispatcher {
  public:
    using Unit = engine::rx::Unit;

    engine::rx::Observable<Unit> OnUpdate() const override { return Update; }
    engine::rx::Observable<Unit> OnLateUpdate() const override { return LateUpdate; }
    engine::rx::Observable<bool> OnApplicationFocus() const override { return Focus; }
    engine::rx::Observable<bool> OnApplicationPause() const override { return Pause; }
    engine::rx::Observable<Unit> OnApplicationQuit() const override { return Quit; }
    engine::rx::Observable<Unit> OnApplicationPauseEnter() const override { return PauseEnter; }
    engine::rx::Observable<Unit> OnApplicationPauseExit() const override { return PauseExit; }

    // As the real dispatcher raises them: the pause stream first, then its filtered form.
    void SetPaused(bool paused) {
        Pause->OnNext(paused);
        (paused ? PauseEnter : PauseExit)->OnNext({});
    }

    std::shared_ptr<engine::rx::Subject<Unit>> Update = std::make_shared<engine::rx::Subject<Unit>>();
    std::shared_ptr<engine::rx::Subject<Unit>> LateUpdate = std::make_shared<engine::rx::Subject<Unit>>();
    std::shared_ptr<engine::rx::Subject<bool>> Focus = std::make_shared<engine::rx::Subject<bool>>();
    std::shared_ptr<engine::rx::Subject<bool>> Pause = std::make_shared<engine::rx::Subject<bool>>();
    std::shared_ptr<engine::rx::Subject<Unit>> Quit = std::make_shared<engine::rx::Subject<Unit>>();
    std::shared_ptr<engine::rx::Subject<Unit>> PauseEnter = std::make_shared<engine::rx::Subject<Unit>>();
    std::shared_ptr<engine::rx::Subject<Unit>> PauseExit = std::make_shared<engine::rx::Subject<Unit>>();
};

class ManualTime : public ITimeProvider {
  public:
    explicit ManualTime(engine::time::DateTimeOffset now) : Now(now) {}

    float DeltaTime() const override { return 0.0f; }
    float UnscaledDeltaTime() const override { return 0.0f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    engine::time::DateTimeOffset UtcNow() const override { return Now.ToUniversalTime(); }
    engine::rx::Observable<TimeData> OnUpdate() const override { return _onUpdate; }

    engine::time::DateTimeOffset Now;

  private:
    std::shared_ptr<engine::rx::Subject<TimeData>> _onUpdate =
        std::make_shared<engine::rx::Subject<TimeData>>();
};

// A fresh data folder that the process-wide preference store and notification centre use while
// it lives.
class DeviceFolder {
  public:
    DeviceFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-services-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
        Reopen();
    }
    ~DeviceFolder() {
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    DeviceFolder(const DeviceFolder&) = delete;
    DeviceFolder& operator=(const DeviceFolder&) = delete;

    // Reads the stores back from disk, as the next start of the game would.
    void Reopen() const {
        engine::device::PreferenceStore::ConfigureInstance(_path);
        engine::device::LocalNotificationCentre::ConfigureInstance(_path);
    }

    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

}  // namespace qf::servicestesting
