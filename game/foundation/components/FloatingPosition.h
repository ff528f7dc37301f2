#pragma once

#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

namespace qf {

// Sways an object (its layout rectangle's anchored position, else its world position) along a
// sine of unscaled time, so it keeps moving while the game is paused.
//
// Authored fields: "xAmount", "yAmonut", "speed", "Active".
class FloatingPosition : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<FloatingPosition>& fields);

    bool Active() const noexcept { return _active; }
    void SetActive(bool active) noexcept { _active = active; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    float _xAmount = 0;
    float _yAmonut = 0;
    float _speed = 0;
    bool _active = true;
    engine::scene::Handle<engine::ui::RectTransform> _rect;
    // Unscaled seconds since it woke up: the sway's clock.
    float _unscaledTime = 0;
};

}  // namespace qf
