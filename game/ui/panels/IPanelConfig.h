#pragma once

#include "engine/tween/Tween.h"

namespace engine::ui {
class RectTransform;
}

namespace qf {

// How a panel animates open. The tween plays at once and is kept when it completes.
class IPanelConfig {
  public:
    virtual ~IPanelConfig() = default;
    // `onPlay` runs each time the tween starts playing.
    virtual engine::tween::TweenPtr CreateShowAnimation(engine::ui::RectTransform& rect,
                                                        float xOffsetPosition,
                                                        engine::tween::TweenCallback onPlay) = 0;
};

}  // namespace qf
