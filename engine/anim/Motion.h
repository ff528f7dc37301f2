#pragma once

#include "engine/scene/Component.h"

namespace engine::anim {

class Animator;

// Something an Animator plays: a component on the animator's object that poses what it animates
// once per evaluation, reading the animator's parameters. Only enabled, running motions are played.
class Motion : public scene::Component {
  protected:
    friend class Animator;

    // `deltaTime` is the frame's scaled delta times the animator's playback speed.
    virtual void Evaluate(Animator& animator, float deltaTime) = 0;
};

}  // namespace engine::anim
