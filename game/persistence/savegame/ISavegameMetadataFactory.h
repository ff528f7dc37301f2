#pragma once

#include <memory>

namespace qf {

struct SavegameMetadata;

class ISavegameMetadataFactory {
  public:
    virtual ~ISavegameMetadataFactory() = default;
    // Made now, on this device, with no play time yet.
    virtual std::shared_ptr<SavegameMetadata> Create() = 0;
};

}  // namespace qf
