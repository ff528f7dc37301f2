#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenSequence.h"
#include "game/foundation/Color.h"

namespace engine::ui {
class Image;
}

namespace qf {

// Flashes a coloured glow along the screen border: up to the final alpha and back to nothing,
// each half in `duration` seconds. A new glow cuts the running one off where it stands.
//
// Authored fields: "_borderGlow" (the border image), "_texture" (the textured glow's sprite,
// "Sheet/name").
class UiBorderGlowView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<UiBorderGlowView>& fields);

    void Glow(const Color& color, bool useTexture, float finalAlpha, float duration);

    // The running glow, if any; for tests and tools.
    const engine::tween::SequencePtr& GlowSequence() const { return _glowSequence; }

  private:
    void OnDestroy() override;

    engine::scene::Handle<engine::ui::Image> _borderGlow;
    std::string _texture;
    engine::tween::SequencePtr _glowSequence;
};

}  // namespace qf
