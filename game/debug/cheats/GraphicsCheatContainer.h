#pragma once

#include <memory>
#include <string>

#include "engine/di/Injection.h"
#include "engine/render/components/Camera.h"
#include "engine/scene/Handle.h"
#include "game/debug/cheats/CheatContainer.h"
#include "game/foundation/logging/ILogger.h"
#include "game/gameplay/camera/CameraView.h"

namespace qf {

// "Graphics": the rendering quality level and the game camera's post-processing.
class GraphicsCheatContainer final : public CheatContainer {
  public:
    static constexpr const char* KCategoryName = "Graphics";
    using Inject = engine::di::Deps<CameraView, ILogger>;

    GraphicsCheatContainer(std::shared_ptr<CameraView> cameraView, std::shared_ptr<ILogger> logger);

    std::string CategoryName() const override { return KCategoryName; }

    std::string CurrentQuality() const;
    // The next level, after the last the first.
    void SwitchQualitySettings();
    // Without a camera there is nothing to switch: false, and a change is logged and ignored.
    bool PostProcessing() const;
    void SetPostProcessing(bool enabled);

  protected:
    void DescribeMembers(CheatMembers& members) override;

  private:
    engine::scene::Handle<engine::render::Camera> _pipelineCameraData;
    std::shared_ptr<ILogger> _logger;
};

}  // namespace qf
