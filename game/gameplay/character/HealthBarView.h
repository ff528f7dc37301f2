#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace qf {

// The bar over a character's head. Its slider is a fill mesh scaled along x from the bar's left
// end, so the world-space bar needs no canvas of its own.
//
// Authored fields: "_slider" (the fill's transform, centred on the bar at full scale), "_width"
// (the bar's length in the fill's parent space).
class HealthBarView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<HealthBarView>& fields);

    void SetVisible(bool visible);
    // The slider shows current / maximum, as a fraction from 0 to 1.
    void SetValue(int currentHealth, int maxHealth);
    float Value() const noexcept { return _value; }

  private:
    void Awake() override;
    void Show();

    engine::scene::Handle<engine::scene::Transform> _slider;
    float _width = 1;

    glm::vec3 _fullScale{1.0f};
    glm::vec3 _fullPosition{0.0f};
    float _value = 1;
    bool _measured = false;
};

}  // namespace qf
