#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"
#include "engine/tween/TweenSequence.h"
#include "game/foundation/Color.h"

namespace engine::ui {
class Text;
}

namespace qf {

// One pooled floating text: it grows from nothing while its text rises, holds, then shrinks
// and fades, 1.1 s in all. The animation is built on the first show and replayed on every
// later one, so a warm pool shows hits without building anything.
//
// Authored fields: "_transform" (what scales; its full size is the view's own local scale),
// "_textTransform" (what rises), "_text".
class FloatingTextView : public engine::scene::Component {
  public:
    static constexpr float kGrowSeconds = 0.3f;
    static constexpr float kHoldSeconds = 0.3f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kRiseTo = 5.0f;

    static void DescribeFields(engine::scene::FieldList<FloatingTextView>& fields);

    // Ends when the animation ends, or when it is cut short with the view.
    engine::task::Task<> Show(const std::string& text, const Color& color);

  private:
    void OnDestroy() override;
    void BuildSequence();

    engine::scene::Handle<engine::scene::Transform> _transform;
    engine::scene::Handle<engine::scene::Transform> _textTransform;
    engine::scene::Handle<engine::ui::Text> _text;
    engine::tween::SequencePtr _sequence;
};

}  // namespace qf
