#pragma once

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"

namespace engine::tween::testing {

// Every test drives its own manager; steps are binary fractions so times add up exactly.
class TweenTest : public ::testing::Test {
  protected:
    void Step(float seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) manager.Update(seconds, seconds);
    }

    TweenManager manager;
    TweenManager::CurrentScope scope{manager};
};

}  // namespace engine::tween::testing
