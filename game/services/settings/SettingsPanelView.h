#pragma once

#include "game/ui/panels/PanelView.h"

namespace qf {

// The settings panel's view type, by which the main screen's settings button opens it.
class SettingsPanelView : public PanelView {};

}  // namespace qf
