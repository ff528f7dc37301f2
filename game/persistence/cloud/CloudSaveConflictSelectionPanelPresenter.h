#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "engine/rx/SerialDisposable.h"
#include "engine/time/DateTimeOffset.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/persistence/cloud/CloudSaveConflictSelectionPanelView.h"
#include "game/persistence/cloud/ICloudSaveModel.h"
#include "game/persistence/savegame/ISavegameService.h"
#include "game/startup/ISceneManagementService.h"
#include "game/ui/panels/PanelPresenter.h"

namespace qf {

// How long ago `date` was, in whole units of the span ("about 3 hours ago", "yesterday"); a date
// in the future reads "1 second ago".
std::string TimeAgo(const engine::time::DateTimeOffset& date, const engine::time::DateTimeOffset& now);

// Opens the conflict panel for a pending conflict once the scene is on screen, showing how long
// ago each copy was last played; the player's choice resolves the conflict.
class CloudSaveConflictSelectionPanelPresenter : public PanelPresenter<CloudSaveConflictSelectionPanelView> {
  public:
    static constexpr const char* LastPlayedPrefix = "Last played: ";

    CloudSaveConflictSelectionPanelPresenter(const std::shared_ptr<engine::di::Container>& container,
                                             std::shared_ptr<IDisposer> disposer,
                                             std::shared_ptr<ICloudSaveModel> cloudSaveModel,
                                             std::shared_ptr<ISavegameService> savegameService,
                                             std::shared_ptr<ISceneManagementService> sceneManagementService,
                                             std::shared_ptr<ITimeProvider> timeProvider);

    void Initialize() override;
    void OpenForConflict(const CloudSaveConflictData& conflict);

  protected:
    void InitializeView() override;

  private:
    std::string LastPlayed(const engine::time::DateTimeOffset& date) const;

    std::shared_ptr<ICloudSaveModel> _cloudSaveModel;
    std::shared_ptr<ISavegameService> _savegameService;
    std::shared_ptr<ISceneManagementService> _sceneManagementService;
    std::shared_ptr<ITimeProvider> _timeProvider;
    std::shared_ptr<engine::rx::SerialDisposable> _watch = std::make_shared<engine::rx::SerialDisposable>();
};

}  // namespace qf
