/*
 * Checks the feedback effects of the UI by stepping simulated time and sampling scale, position,
 * colour and alpha at chosen moments. Floating texts are spawned through a pool and must return to
 * it; a border glow and a pulsing control are driven by tween sequences that can be inspected or
 * cut off. Most samples lie just past a phase boundary, so the waits depend on the durations of
 * the effects. The last part covers the model that turns a set of running animation ids into one
 * flag, which is updated only by a tick.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/container/ViewPool.h"
#include "game/ui/floatingtext/AnimationProgressModel.h"
#include "game/ui/floatingtext/FloatingTextSpawner.h"
#include "game/ui/floatingtext/FloatingTextView.h"
#include "game/ui/floatingtext/TweenHelpers.h"
#include "game/ui/floatingtext/UiBorderGlowView.h"
#include "tests/game/ui/WidgetTestWorld.h"

namespace qf::widgettesting {
namespace {

using engine::scene::GameObject;
using engine::scene::Handle;

// The authored floating-text template, pooled the way the gameplay context pools it.
class FloatingTextTest : public WidgetWorld {
  protected:
    FloatingTextTest() {
        GameObject& original = manager->LoadTemplate("templates/feedback/FloatingText.json");
        pool = std::make_shared<ViewPool<FloatingTextView>>(
            container, Handle<FloatingTextView>(original.GetComponent<FloatingTextView>()), logger, 0);
        // Taken from the template, so the expected full size follows the authored scale instead of
        // assuming 1.
        fullScale = original.GetTransform().LocalScale().x;
        spawner = std::make_shared<FloatingTextSpawner>(pool);
    }

    // Finds active views only, so a view that has gone back to the pool no longer counts.
    std::vector<FloatingTextView*> Showing() const { return manager->FindObjectsOfType<FloatingTextView>(); }
    static engine::ui::Text& Label(FloatingTextView& view) {
        return *view.GetGameObject().GetComponentInChildren<engine::ui::Text>();
    }
    // The rise moves this first child, while the view itself stays at the spawn position and
    // carries the scale.
    static engine::scene::Transform& Riser(FloatingTextView& view) { return view.GetTransform().GetChild(0); }

    std::shared_ptr<ViewPool<FloatingTextView>> pool;
    std::shared_ptr<FloatingTextSpawner> spawner;
    float fullScale = 0;
};

TEST_F(FloatingTextTest, PopsUpRisesHoldsThenShrinksAndFadesAndReturnsAfterOnePointOneSeconds) {
    spawner->Spawn({1, 2, 3}, "42", {1, 0, 0, 1});
    ASSERT_EQ(Showing().size(), 1u);
    FloatingTextView& view = *Showing()[0];
    EXPECT_EQ(Label(view).GetText(), "42");
    EXPECT_EQ(view.GetTransform().Position(), glm::vec3(1, 2, 3));
    // Checked before any frame has run: a new text must start at nothing and not flash at full
    // size.
    EXPECT_FLOAT_EQ(view.GetTransform().LocalScale().x, 0.0f);

    Seconds(0.3);
    EXPECT_NEAR(view.GetTransform().LocalScale().x, fullScale, 1e-4);
    EXPECT_NEAR(Riser(view).LocalPosition().y, FloatingTextView::kRiseTo, 1e-4);
    // Now at 0.6 s, inside the hold: the size and the alpha are both still full.
    Seconds(0.3);
    EXPECT_NEAR(view.GetTransform().LocalScale().x, fullScale, 1e-4);
    EXPECT_FLOAT_EQ(Label(view).GetColor().a, 1.0f);
    EXPECT_EQ(Label(view).GetColor().r, 1.0f);
    EXPECT_EQ(Label(view).GetColor().g, 0.0f);

    // Now at 0.85 s, part of the way through the end phase, so scale and alpha are tested against
    // limits and not exact values.
    Seconds(0.25);
    EXPECT_LT(view.GetTransform().LocalScale().x, fullScale);
    EXPECT_GT(view.GetTransform().LocalScale().x, 0.0f);
    EXPECT_LT(Label(view).GetColor().a, 1.0f);
    EXPECT_EQ(Showing().size(), 1u);

    Seconds(0.3);
    EXPECT_TRUE(Showing().empty()) << "back in the pool once the animation has ended";
    // The reference is still valid because the pool deactivates the view and does not destroy it.
    EXPECT_FALSE(view.GetGameObject().ActiveSelf());
}

TEST_F(FloatingTextTest, QuickHitsRunSeparatelyAndAWarmPoolReplaysFromTheStart) {
    spawner->Spawn({0, 0, 0}, "first", {1, 1, 1, 1});
    Seconds(0.5);
    spawner->Spawn({5, 0, 0}, "second", {1, 1, 1, 1});
    ASSERT_EQ(Showing().size(), 2u);
    FloatingTextView* first = nullptr;
    FloatingTextView* second = nullptr;
    // Told apart by their label, so the test does not depend on the order in which the views are
    // found.
    for (FloatingTextView* view : Showing()) (Label(*view).GetText() == "first" ? first : second) = view;
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_FLOAT_EQ(second->GetTransform().LocalScale().x, 0.0f);

    // The first text is now 1.15 s old and past its 1.1 s, while the second is only 0.65 s old.
    // The next 0.5 s finishes that one as well.
    Seconds(0.65);
    EXPECT_THAT(Showing(), ::testing::ElementsAre(second));
    Seconds(0.5);
    EXPECT_TRUE(Showing().empty());

    // Both views are parked; the next hit reuses one and plays it again from nothing.
    spawner->Spawn({0, 0, 0}, "third", {0, 1, 0, 1});
    ASSERT_EQ(Showing().size(), 1u);
    FloatingTextView& reused = *Showing()[0];
    // Either parked view will do; what matters is that no third one was made.
    EXPECT_TRUE(&reused == first || &reused == second);
    EXPECT_FLOAT_EQ(reused.GetTransform().LocalScale().x, 0.0f);
    // The fade left the alpha at its end value, so it has to be reset for the reuse, before the
    // first frame.
    EXPECT_FLOAT_EQ(Label(reused).GetColor().a, 1.0f);
    Frames(1);
    EXPECT_LT(Riser(reused).LocalPosition().y, FloatingTextView::kRiseTo) << "the rise starts again";
    Seconds(1.15);
    EXPECT_TRUE(Showing().empty());
}

TEST_F(FloatingTextTest, AViewDestroyedWhileShowingEndsItsTextQuietly) {
    spawner->Spawn({0, 0, 0}, "7", {1, 1, 1, 1});
    Seconds(0.2);
    manager->DestroyImmediate(Showing()[0]->GetGameObject());
    // Runs well past the 1.1 s at which the destroyed text would have ended, so anything that
    // still tried to animate or return it would act here.
    Seconds(1.5);
    // The pool has to keep working after losing a view, and must not hand out the destroyed one.
    spawner->Spawn({0, 0, 0}, "8", {1, 1, 1, 1});
    EXPECT_EQ(Showing().size(), 1u);
    Seconds(1.15);
    EXPECT_TRUE(Showing().empty());
}

class BorderGlowTest : public WidgetWorld {
  protected:
    BorderGlowTest() {
        GameObject& object =
            manager->Instantiate(manager->LoadTemplate("templates/feedback/BorderGlow.json"));
        glow = object.GetComponent<UiBorderGlowView>();
        image = object.GetComponentInChildren<engine::ui::Image>();
    }

    UiBorderGlowView* glow = nullptr;
    engine::ui::Image* image = nullptr;
};

TEST_F(BorderGlowTest, GlowsUpToTheFinalAlphaAndBackInTwiceTheDuration) {
    ASSERT_TRUE(glow && image);
    // Rises to alpha 0.4 in 0.25 s and falls back in another 0.25 s. The samples are taken at the
    // peak, at 0.4 s on the way down, and at 0.5 s.
    glow->Glow({1, 0, 0, 1}, true, 0.4f, 0.25f);
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->Name, "BorderFrame");
    // The alpha of the colour passed in is not used at the start: it is 1 there, yet the glow
    // begins at 0.
    EXPECT_EQ(image->GetColor(), glm::vec4(1, 0, 0, 0));
    Seconds(0.25);
    EXPECT_NEAR(image->GetColor().a, 0.4f, 1e-4);
    Seconds(0.15);
    EXPECT_GT(image->GetColor().a, 0.0f);
    EXPECT_LT(image->GetColor().a, 0.4f);
    Seconds(0.1);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
    Frames(1);
    EXPECT_FALSE(glow->GlowSequence()->IsActive()) << "a finished glow is discarded";
}

TEST_F(BorderGlowTest, ANewGlowCutsTheRunningOneOffAndClearsItsTexture) {
    glow->Glow({1, 0, 0, 1}, true, 0.4f, 0.5f);
    Seconds(0.3);
    // Held separately, because the view will report the new sequence after the next call.
    const auto first = glow->GlowSequence();
    ASSERT_GT(image->GetColor().a, 0.1f);

    // One step of 0.05 s each way, so the peak and the end fall on the two single frames below.
    glow->Glow({1, 1, 1, 1}, false, 0.05f, 0.05f);
    EXPECT_FALSE(first->IsActive());
    EXPECT_EQ(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetColor(), glm::vec4(1, 1, 1, 0)) << "starts again from alpha 0";
    Frames(1);
    EXPECT_NEAR(image->GetColor().a, 0.05f, 1e-4);
    Frames(1);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
    // This brings the time to 0.9 s after the first glow began. That one would have run until 1.0
    // s, so if it were still alive the alpha would not be 0.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f) << "nothing of the first glow comes back";
}

TEST_F(BorderGlowTest, DestroyingTheViewKillsItsGlow) {
    glow->Glow({1, 1, 1, 1}, false, 0.5f, 1.0f);
    // Fetched before the view is destroyed, since glow must not be used afterwards.
    const auto sequence = glow->GlowSequence();
    manager->DestroyImmediate(glow->GetGameObject());
    EXPECT_FALSE(sequence->IsActive());
    // Lets time pass without the view, so an update that still reached for its image would happen
    // within the test.
    Seconds(0.5);
}

class PulsingAnimationTest : public WidgetWorld {
  protected:
    PulsingAnimationTest()
        : rect(manager->CreateGameObject("Control").AddComponent<engine::ui::RectTransform>()) {}

    float Scale() const { return rect.GetTransform().LocalScale().x; }

    engine::ui::RectTransform& rect;
};

TEST_F(PulsingAnimationTest, PulsesTwicePerRepetitionInUnscaledTimeAndEndsAtScaleOne) {
    // Game time stands still, so any change of scale proves that the pulse runs on unscaled time.
    loop.SetTimeScale(0);
    const auto sequence = TweenHelpers::CreatePulsingAnimation(rect, 2);
    struct Sample {
        double at;
        float scale;
    };
    // Peaks at 0.2 and 0.7, rests at 0.4 and 0.9, then a second repetition from 1.9.
    const Sample samples[] = {{0.2, 1.1f}, {0.4, 1.0f}, {0.5, 1.0f}, {0.7, 1.1f},
                              {0.9, 1.0f}, {1.5, 1.0f}, {2.1, 1.1f}, {2.6, 1.1f}};
    double now = 0;
    for (const Sample& sample : samples) {
        // The samples are absolute times, so each step advances by the difference: from 0.2 to 0.4
        // is 0.2 s. They must stay in rising order.
        Seconds(sample.at - now);
        now = sample.at;
        EXPECT_NEAR(Scale(), sample.scale, 2e-3) << "at " << sample.at << " s";
    }
    // Two repetitions of 1.9 s last 3.8 s, so this point is just past the end.
    Seconds(3.85 - now);
    EXPECT_TRUE(sequence->IsComplete());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(rect.GetTransform().LocalScale().z, 1.0f);
}

TEST_F(PulsingAnimationTest, OneRepetitionLastsOnePointNineSeconds) {
    const auto sequence = TweenHelpers::CreatePulsingAnimation(rect, 1);
    // 1.85 s is just short of the 1.9 s and the next step reaches 1.95 s, which brackets the end
    // from both sides.
    Seconds(1.85);
    EXPECT_FALSE(sequence->IsComplete());
    Seconds(0.1);
    EXPECT_TRUE(sequence->IsComplete());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST(AnimationProgressModelTest, TheFlagFollowsTheIdsAtTheNextTickAndReportsOnlyChanges) {
    auto logger = std::make_shared<RecordingLogger>();
    AnimationProgressModel model(logger);
    EXPECT_EQ(logger->Tag(), "AnimationProgress");
    EXPECT_FALSE(logger->IsEnabled());

    std::vector<bool> heard;
    // Subscribing delivers the current value at once, which is the first false in the list
    // compared further down.
    auto subscription =
        model.AnyAnimationInProgress()->Subscribe([&](const bool& value) { heard.push_back(value); });
    const int first = model.Start();
    const int second = model.Start();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(model.AnyAnimationInProgress()->Value()) << "only a tick updates the flag";
    model.Tick();
    EXPECT_TRUE(model.AnyAnimationInProgress()->Value());

    model.Remove(first);
    // Removing an id twice, or one that was never given out, changes nothing. The second id still
    // keeps the flag up.
    model.Remove(first);
    model.Remove(99);
    model.Tick();
    EXPECT_TRUE(model.AnyAnimationInProgress()->Value());
    model.Remove(second);
    model.Tick();
    // A tick that finds the flag unchanged must not report it again, so the list ends with a
    // single false.
    model.Tick();
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));

    // Within one frame a start and its remove never show; ids are not reused.
    const int third = model.Start();
    model.Remove(third);
    model.Tick();
    EXPECT_EQ(third, 2);
    EXPECT_EQ(heard.size(), 3u);
    subscription->Dispose();
}

TEST(AnimationProgressModelTest, EachChannelCarriesOnlyItsOwnEvents) {
    AnimationProgressModel model(std::make_shared<RecordingLogger>());
    int boards = 0;
    int tiles = 0;
    auto a = model.BoardLoaded()->Subscribe([&](const engine::rx::Unit&) { ++boards; });
    auto b = model.TileAnimationStarted()->Subscribe([&](const engine::rx::Unit&) { ++tiles; });
    model.PublishBoardMounted();
    model.PublishTileAnimationStarted();
    model.PublishTileAnimationStarted();
    EXPECT_EQ(boards, 1);
    EXPECT_EQ(tiles, 2);
    // Publishing after Dispose must neither fail nor reach the subscriber, so the count stays at
    // 1.
    model.Dispose();
    model.PublishBoardMounted();
    EXPECT_EQ(boards, 1);
}

}  // namespace
}  // namespace qf::widgettesting
