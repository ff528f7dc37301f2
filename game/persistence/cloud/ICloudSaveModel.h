#pragma once

#include <memory>
#include <string>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/task/Task.h"

namespace qf {

struct Savegame;

// A cloud savegame that belongs to another savegame or another device, as read and as loaded.
struct CloudSaveConflictData {
    std::string CloudSavegameJsonString;
    std::shared_ptr<qf::Savegame> CloudSavegame;
};

using CloudSaveConflict = std::shared_ptr<const CloudSaveConflictData>;

// Keeps the signed-in player's savegame in sync with the cloud record.
class ICloudSaveModel {
  public:
    virtual ~ICloudSaveModel() = default;

    // Null while there is no conflict.
    virtual engine::rx::ReadOnlyReactiveProperty<CloudSaveConflict> PendingConflict() const = 0;
    // One sync pass.
    virtual engine::task::Task<> Save() = 0;
    virtual engine::task::Task<> ResolveConflictWithCloud() = 0;
    virtual engine::task::Task<> ResolveConflictWithLocal() = 0;
};

}  // namespace qf
