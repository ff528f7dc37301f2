#pragma once

#include "game/ui/panels/PanelView.h"

namespace qf {

// The shop panel's view type, by which the coin widgets open it.
class ShopPanelView : public PanelView {};

}  // namespace qf
