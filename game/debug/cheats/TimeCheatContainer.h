#pragma once

#include <string>

#include "game/debug/cheats/CheatContainer.h"

namespace qf {

// "Time": the engine's time scale as a value.
class TimeCheatContainer final : public CheatContainer {
  public:
    static constexpr const char* KCategoryName = "Time";

    std::string CategoryName() const override { return KCategoryName; }

    float TimeScale() const;
    // Negative values stop time rather than run it backwards; an infinite value or one that is not
    // a number is ignored.
    void SetTimeScale(float scale);

  protected:
    void DescribeMembers(CheatMembers& members) override;
};

}  // namespace qf
