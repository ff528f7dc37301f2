#pragma once

#include "engine/scene/Component.h"

namespace qf {

// The full-screen overlay that swallows touches; its look is authored in its template.
class RaycastBlockerView : public engine::scene::Component {
  public:
    bool Visible() const;
    void SetVisible(bool visible);
};

}  // namespace qf
