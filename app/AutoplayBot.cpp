#include "app/AutoplayBot.h"

#include "engine/loop/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTesting.h"

namespace qf::app {

AutoplayBot::AutoplayBot(engine::loop::FrameLoop& loop, engine::ui::UiSystem& ui,
                         engine::scene::SceneManager& scenes)
    : _ui(ui), _scenes(scenes) {
    // After the components' Start, so a panel that starts waiting this frame hears the tap.
    _hook = loop.AddHandler(engine::loop::Phase::Update, engine::loop::HandlerOrder::Ticks + 1,
                            [this] { Step(); });
}

AutoplayBot::~AutoplayBot() { _hook->Dispose(); }

void AutoplayBot::Step() {
    if (!_scenes.Find(AcceptConsentPath)) return;
    // The panel hides inside the click, so the tap counts by what took it.
    if (engine::ui::PressByPath(AcceptConsentPath, _ui, _scenes).Clicked) ++_presses;
}

}  // namespace qf::app
