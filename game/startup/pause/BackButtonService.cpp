/*
 * Polls the back key on each tick and, on a press, notifies subscribers before moving the app to
 * the background.
 */
#include "game/startup/pause/BackButtonService.h"

#include "engine/device/AppBackground.h"
#include "engine/input/Input.h"

namespace qf {

void BackButtonService::Tick() {
    if (!engine::input::Input::HasCurrent() || !engine::input::Input::Current().BackPressed()) return;
    _onBackButtonPressed->OnNext({});
    engine::device::AppBackground::MoveToBackground();
}

}  // namespace qf
