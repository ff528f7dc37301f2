/*
 * Shows and steps the global quality level and switches post-processing on the game camera.
 * Quality goes straight to QualitySettings, while post-processing goes through a camera handle
 * taken once in the constructor and checked at each use.
 */
#include "game/debug/cheats/GraphicsCheatContainer.h"

#include <utility>

#include "engine/render/QualitySettings.h"

namespace qf {

// A null camera view is accepted and gives a handle made from null; the logger is used right here
// and must be set.
GraphicsCheatContainer::GraphicsCheatContainer(std::shared_ptr<CameraView> cameraView,
                                               std::shared_ptr<ILogger> logger)
    : _pipelineCameraData(cameraView ? cameraView->Camera() : nullptr),
      _logger(logger->SetTag("GraphicsCheatContainer")) {}

std::string GraphicsCheatContainer::CurrentQuality() const {
    return engine::render::QualitySettings::Current().Name;
}

void GraphicsCheatContainer::SwitchQualitySettings() {
    const int count = static_cast<int>(engine::render::QualitySettings::Levels().size());
    // The remainder wraps the index: with three levels, 1 becomes 2 and 2 becomes 0. It needs at
    // least one level to divide by.
    engine::render::QualitySettings::SetQualityLevel(
        (engine::render::QualitySettings::GetQualityLevel() + 1) % count);
    // The name has to match the one given in DescribeMembers.
    OnPropertyChanged("CurrentQuality");
}

bool GraphicsCheatContainer::PostProcessing() const {
    const engine::render::Camera* camera = _pipelineCameraData.Get();
    return camera && camera->RenderPostProcessing();
}

void GraphicsCheatContainer::SetPostProcessing(bool enabled) {
    engine::render::Camera* camera = _pipelineCameraData.Get();
    if (!camera) {
        _logger->Error("PostProcessing: there is no game camera to switch");
        return;
    }
    camera->SetRenderPostProcessing(enabled);
}

void GraphicsCheatContainer::DescribeMembers(CheatMembers& members) {
    // No setter is passed, since the level changes through the button below.
    members.Property<std::string>(
        "CurrentQuality", [this] { return CurrentQuality(); }, nullptr, 10);
    members.Method(
        "SwitchQualitySettings", [this] { SwitchQualitySettings(); }, 11);
    members.Property<bool>(
        "PostProcessing", [this] { return PostProcessing(); },
        [this](bool enabled) { SetPostProcessing(enabled); }, 20);
}

}  // namespace qf
