#pragma once

#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/SpriteRenderer.h"

namespace qf {

// Scrolls a world sprite to the left at half its speed in scaled time and wraps it round to
// the right once it has left the camera's view.
//
// Authored fields: "_speed", "_transform" (its own when empty), "_spriteRenderer".
class SpriteHorizontalMovement : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<SpriteHorizontalMovement>& fields);

    // Half the view's width plus the sprite's: past it the sprite is out of sight.
    static float OffScreenLimit(float orthographicSize, float aspectRatio, float spriteWorldWidth) {
        return orthographicSize * aspectRatio + spriteWorldWidth;
    }
    float Limit() const noexcept { return _offScreenLimit; }

  protected:
    void Start() override;
    void Update() override;

  private:
    float _speed = 0;
    engine::scene::Handle<engine::scene::Transform> _transform;
    engine::scene::Handle<engine::ui::SpriteRenderer> _spriteRenderer;
    float _offScreenLimit = 0;
};

}  // namespace qf
