#pragma once

#include <string>

#include "game/debug/cheats/CheatContainer.h"

namespace qf {

// "Player Prefs": wipes the device preferences.
class PreferencesCheatContainer final : public CheatContainer {
  public:
    static constexpr const char* KCategoryName = "Player Prefs";

    std::string CategoryName() const override { return KCategoryName; }

    // Every preference is gone from memory at once and from the disk with the next save.
    void ClearPreferences();

  protected:
    void DescribeMembers(CheatMembers& members) override;
};

}  // namespace qf
