#pragma once

#include "game/ads/VideoAdState.h"
#include "game/ui/buttons/IButton.h"

namespace qf {

// A button that offers a reward for an ad and shows how available that ad is.
class IAdButton : public IButton {
  public:
    virtual void SetAdState(VideoAdState state) = 0;
};

}  // namespace qf
