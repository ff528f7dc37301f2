#pragma once

#include <optional>
#include <string>

#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/persistence/cloud/CloudSaveDto.h"

namespace qf {

// The signed-in player's cloud record and backups. Signed out or without a database every call
// yields its neutral result (false, none, the empty text) without touching the database.
class ICloudSaveService {
  public:
    virtual ~ICloudSaveService() = default;

    // Writes the record of the live savegame.
    virtual engine::task::Task<bool> UpdateCloudSave() = 0;
    // The record's savegame text; empty without a record, none when the record is unreadable. A
    // failed read faults; the token ends the wait.
    virtual engine::task::Task<std::optional<std::string>> RetrieveCloudSaveJson(
        engine::task::CancellationToken cancellation) = 0;
    // The record's metadata; none without a record or when it is unreadable.
    virtual engine::task::Task<std::optional<CloudSaveMetadataDto>> RetrieveCloudSaveMetadata(
        engine::task::CancellationToken cancellation) = 0;
    // Keeps a savegame text as a new backup entry.
    virtual engine::task::Task<bool> BackUpToCloudSave(std::string text) = 0;
};

}  // namespace qf
