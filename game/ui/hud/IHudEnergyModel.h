#pragma once

#include "game/foundation/reactive/IIntDelayedReactive.h"

namespace qf {

// The lives the HUD shows: a delayed copy of the real lives.
class IHudEnergyModel : public IIntDelayedReactive {};

}  // namespace qf
