#pragma once

#include "engine/rx/Disposable.h"

namespace engine::loop {
class FrameLoop;
}
namespace engine::scene {
class SceneManager;
}
namespace engine::ui {
class UiSystem;
}

namespace qf::app {

// The built-in player of --autoplay. It taps the screen through the UI's own hit testing, as a
// finger would. So far it gets past the consent panel; it learns the rest of the game as the
// game grows.
class AutoplayBot {
  public:
    static constexpr const char* AcceptConsentPath = "StartCanvas/ConsentPanel/Window/AcceptButton";

    AutoplayBot(engine::loop::FrameLoop& loop, engine::ui::UiSystem& ui, engine::scene::SceneManager& scenes);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    int Presses() const { return _presses; }

  private:
    void Step();

    engine::ui::UiSystem& _ui;
    engine::scene::SceneManager& _scenes;
    engine::rx::DisposablePtr _hook;
    int _presses = 0;
};

}  // namespace qf::app
