#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Injection.h"
#include "game/analytics/attribution/IAdjustService.h"
#include "game/debug/cheats/CheatContainer.h"
#include "game/foundation/device/IPlatformProvider.h"
#include "game/foundation/device/IPreferencesManager.h"

namespace qf {

// "Info": one button per id of this player and device, named with its value when it was listed;
// a press copies the value as it is then to the clipboard.
class InfoCheatContainer final : public CheatContainer {
  public:
    static constexpr const char* KCategoryName = "Info";
    using Inject = engine::di::Deps<IPreferencesManager, IPlatformProvider, IAdjustService>;

    InfoCheatContainer(std::shared_ptr<IPreferencesManager> preferencesManager,
                       std::shared_ptr<IPlatformProvider> platformProvider,
                       std::shared_ptr<IAdjustService> adjustService);

    std::string CategoryName() const override { return KCategoryName; }

    void UpdateIds();

  protected:
    void DescribeMembers(CheatMembers&) override {}

  private:
    void AddId(const std::string& name, std::function<std::string()> read);

    std::shared_ptr<IPreferencesManager> _preferencesManager;
    std::shared_ptr<IPlatformProvider> _platformProvider;
    std::shared_ptr<IAdjustService> _adjustService;
    std::vector<std::shared_ptr<engine::debugpanel::DebugOption>> _ids;
};

}  // namespace qf
