/*
 * Offers ad controls in the debug panel, as buttons and one property whose callbacks forward to
 * the injected services. The base class calls DescribeMembers during Initialize, and the panel
 * takes the property's choices from the enum list defined first.
 */
#include "game/debug/cheats/AdsCheatContainer.h"

#include <utility>

namespace engine::debugpanel {

// The states are listed by hand, so a new one can be chosen only after it is added here. Each
// entry pairs the enumerator's number with its ToString text.
std::vector<EnumMember> EnumMembers<qf::CheatVideoAdState>::Get() {
    std::vector<EnumMember> members;
    for (qf::CheatVideoAdState state :
         {qf::CheatVideoAdState::Default, qf::CheatVideoAdState::Available, qf::CheatVideoAdState::Loading,
          qf::CheatVideoAdState::NotAvailable, qf::CheatVideoAdState::NoInternet})
        members.push_back({static_cast<int>(state), std::string(qf::ToString(state))});
    return members;
}

}  // namespace engine::debugpanel

namespace qf {

AdsCheatContainer::AdsCheatContainer(std::shared_ptr<ICheatMaxService> maxService,
                                     std::shared_ptr<IMaxBanner> maxBanner,
                                     std::shared_ptr<ICheatAdService> adService)
    : _maxService(std::move(maxService)),
      _maxBanner(std::move(maxBanner)),
      _adService(std::move(adService)) {}

// The callbacks hold a plain this pointer, so the options must leave the panel, through Dispose,
// before this object is destroyed.
void AdsCheatContainer::DescribeMembers(CheatMembers& members) {
    members.Method("MediationDebugger", [this] { MediationDebugger(); });
    members.Property<qf::CheatVideoAdState>(
        "VideoAdState", [this] { return VideoAdState(); },
        [this](qf::CheatVideoAdState state) { SetVideoAdState(state); });
    members.Method("ShowBanner", [this] { ShowBanner(); });
    members.Method("HideBanner", [this] { HideBanner(); });
    members.Method("LogBannerLayout", [this] { LogBannerLayout(); });
}

}  // namespace qf
