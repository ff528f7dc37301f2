#pragma once

#include <functional>
#include <memory>

#include "engine/di/Factory.h"
#include "game/ads/AdPlacement.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/ui/buttons/IAdButton.h"

namespace qf {

class RewardedAdButtonPresenter;

// Create(button, placement, ifSucceedAction, disposer): a presenter that drives the button until
// the scope ends.
class IRewardedAdButtonPresenterFactory
    : public virtual engine::di::IFactory<RewardedAdButtonPresenter, std::shared_ptr<IAdButton>, AdPlacement,
                                          std::function<void()>, std::shared_ptr<IDisposer>> {};

}  // namespace qf
