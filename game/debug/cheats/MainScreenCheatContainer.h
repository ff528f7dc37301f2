#pragma once

#include <memory>
#include <string>

#include "engine/di/Injection.h"
#include "game/debug/cheats/CheatContainer.h"
#include "game/foundation/logging/ILogger.h"
#include "game/shop/ShopModel.h"
#include "game/ui/panels/IPanelManagementService.h"

namespace qf {

// "MainScreen": starts the first progression offer and opens its panel. Its one option carries no
// category mark, so the panel lists it in its default category.
//
// With no progression offer that can be started, the option logs an error and changes nothing
// rather than throwing out of the panel.
class MainScreenCheatContainer final : public CheatContainer {
  public:
    static constexpr const char* KCategoryName = "MainScreen";
    using Inject = engine::di::Deps<IPanelManagementService, IShopModel, ILogger>;

    MainScreenCheatContainer(std::shared_ptr<IPanelManagementService> panelManagementService,
                             std::shared_ptr<IShopModel> shopModel, std::shared_ptr<ILogger> logger);

    std::string CategoryName() const override { return KCategoryName; }

    void StartAndShowFirstProgressOffer();

  protected:
    void DescribeMembers(CheatMembers& members) override;

  private:
    std::shared_ptr<IPanelManagementService> _panelManagementService;
    std::shared_ptr<IShopModel> _shopModel;
    std::shared_ptr<ILogger> _logger;
};

}  // namespace qf
