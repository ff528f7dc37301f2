#pragma once

#include <memory>
#include <string>

#include "engine/debugpanel/DebugOption.h"
#include "engine/di/Injection.h"
#include "game/ads/CheatVideoAdState.h"
#include "game/ads/ICheatAdService.h"
#include "game/ads/max/IMaxBanner.h"
#include "game/ads/max/IMaxService.h"
#include "game/debug/cheats/CheatContainer.h"

namespace engine::debugpanel {
template <>
struct EnumMembers<qf::CheatVideoAdState> {
    static std::vector<EnumMember> Get();
};
}  // namespace engine::debugpanel

namespace qf {

// "Ads": the mediation's own debugger, a pinned ad availability and the banner, which nothing
// else in the game shows.
class AdsCheatContainer final : public CheatContainer {
  public:
    static constexpr const char* KCategoryName = "Ads";
    using Inject = engine::di::Deps<ICheatMaxService, IMaxBanner, ICheatAdService>;

    AdsCheatContainer(std::shared_ptr<ICheatMaxService> maxService, std::shared_ptr<IMaxBanner> maxBanner,
                      std::shared_ptr<ICheatAdService> adService);

    std::string CategoryName() const override { return KCategoryName; }

    void MediationDebugger() { _maxService->ShowMediationDebugger(); }
    qf::CheatVideoAdState VideoAdState() const { return _adService->CheatVideoAdState()->Value(); }
    void SetVideoAdState(qf::CheatVideoAdState state) { _adService->CheatVideoAdState()->Set(state); }
    void ShowBanner() { _maxBanner->Show(); }
    void HideBanner() { _maxBanner->Hide(); }
    // Kept as an empty button so testers find the option list they know.
    void LogBannerLayout() {}

  protected:
    void DescribeMembers(CheatMembers& members) override;

  private:
    std::shared_ptr<ICheatMaxService> _maxService;
    std::shared_ptr<IMaxBanner> _maxBanner;
    std::shared_ptr<ICheatAdService> _adService;
};

}  // namespace qf
