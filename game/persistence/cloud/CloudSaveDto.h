#pragma once

#include <string>
#include <string_view>

#include "engine/time/DateTimeOffset.h"
#include "engine/time/TimeSpan.h"

namespace qf {

// Which savegame a cloud record holds and who wrote it.
struct CloudSaveMetadataDto {
    std::string SavegameId;
    int SavegameVersion = 0;
    std::string DeviceId;
    engine::time::DateTimeOffset UpdatedUtc;
    engine::time::TimeSpan TotalPlayTime;

    // With the process-wide JSON settings. FromJson throws for text that is not such a record.
    std::string ToJson() const;
    static CloudSaveMetadataDto FromJson(std::string_view json);
};

// The cloud record: the metadata and the whole savegame text, embedded as a JSON string.
struct CloudSaveDto {
    CloudSaveMetadataDto Metadata;
    std::string SavegameJsonString;

    std::string ToJson() const;
    static CloudSaveDto FromJson(std::string_view json);
};

}  // namespace qf
