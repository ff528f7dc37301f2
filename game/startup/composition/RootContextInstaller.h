#pragma once

#include "engine/di/Container.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/startup/context/MonoInstaller.h"

namespace qf {

class CameraView;

// The app-wide services of the root context: the process-wide singletons, the scopes and
// loggers every level gets, the root services and the root sub-installers. The services of
// features that are not in the game yet join here as they land.
class RootContextInstaller final : public MonoInstaller {
  public:
    // What the game asks of the frame loop; a display's vsync may hold it lower.
    static constexpr int kTargetFrameRate = 60;

    static void DescribeFields(engine::scene::FieldList<RootContextInstaller>& fields);

    void InstallBindings(engine::di::Container& container) override;

  private:
    engine::scene::Handle<CameraView> _cameraView;
};

}  // namespace qf
