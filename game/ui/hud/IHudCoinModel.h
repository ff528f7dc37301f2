#pragma once

#include "game/foundation/reactive/IIntDelayedReactive.h"

namespace qf {

// The coins the HUD shows: a delayed copy of the real balance.
class IHudCoinModel : public IIntDelayedReactive {};

}  // namespace qf
