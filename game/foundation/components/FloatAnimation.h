#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"

namespace qf {

// Bobs an object up and down around where it started, in scaled time.
//
// Authored fields: "_transform" (its own when empty), "_range", "_speed" (radians per second).
class FloatAnimation : public engine::scene::Component {
  public:
    static constexpr float KTwoPi = 6.2831855f;

    static void DescribeFields(engine::scene::FieldList<FloatAnimation>& fields);

    float Phase() const noexcept { return _phase; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::scene::Handle<engine::scene::Transform> _transform;
    float _range = 0;
    float _speed = 0;
    glm::vec3 _startPosition{0};
    float _phase = 0;
};

}  // namespace qf
