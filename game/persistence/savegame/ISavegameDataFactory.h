#pragma once

#include <memory>

namespace qf {

struct SavegameData;

class ISavegameDataFactory {
  public:
    virtual ~ISavegameDataFactory() = default;
    // The feature records of a new game.
    virtual std::shared_ptr<SavegameData> Create() = 0;
};

}  // namespace qf
