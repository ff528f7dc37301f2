/*
 * Registers the camera and touch control views by name; RegisterGameplayComponents calls it with
 * its own registry.
 */
#include "game/gameplay/GameplayCoreComponents.h"

#include "game/gameplay/camera/CameraView.h"
#include "game/gameplay/touchcontrol/TouchControlView.h"

namespace qf {

void RegisterGameplayCoreComponents(engine::scene::ComponentRegistry& registry) {
    registry.Register<CameraView>("CameraView");
    registry.Register<TouchControlView>("TouchControlView");
}

}  // namespace qf
