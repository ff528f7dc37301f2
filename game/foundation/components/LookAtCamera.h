#pragma once

#include "engine/scene/Component.h"

namespace qf {

// Turns its object like the user-interface camera after every frame (world-space labels).
class LookAtCamera : public engine::scene::Component {
  protected:
    void LateUpdate() override;
};

}  // namespace qf
