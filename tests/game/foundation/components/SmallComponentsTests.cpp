/*
 * Checks small scene components by loading short JSON scenes or building objects in code, running
 * frames on the fixture's loop and comparing transforms, materials or object lifetimes with values
 * worked out by hand. Expected motion rests on a fixed step of 1/60 second, so 60 frames make one
 * second. The last test needs no scene and compares hash ids with the engine's own. Handles are
 * used where an object may be destroyed, since they can still be asked about it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "../screen/UiSceneFixture.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/ui/SortingLayers.h"
#include "game/foundation/components/AnimatorHash.h"
#include "game/foundation/components/DestroyIfAlreadyExists.h"
#include "game/foundation/components/FloatAnimation.h"
#include "game/foundation/components/ShaderHash.h"
#include "game/foundation/components/ShineAnimation.h"
#include "game/foundation/components/SortingLayerHash.h"
#include "game/foundation/components/SpriteHorizontalMovement.h"

namespace qf {
namespace {

using engine::scene::GameObject;
using uitesting::UiSceneFixture;

// Stand in for the component of a persistent service object.
class AudioPlayerMarker : public engine::scene::Component {};
// Derived on purpose: it lets a test tell an exact type match from one that would also accept
// subclasses.
class SpecialAudioPlayerMarker : public AudioPlayerMarker {};

// A quaternion and its negation describe the same rotation, so the dot product of two equal unit
// rotations may be 1 or -1. The absolute value accepts both.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-4f);
}

class SmallComponentsTests : public UiSceneFixture {
  protected:
    // Registered by name because the scene JSON refers to the marker by string, both as a
    // component type and in the guard's _componentType field.
    SmallComponentsTests() {
        registry.Register<AudioPlayerMarker>("AudioPlayerMarker");
        registry.Register<SpecialAudioPlayerMarker>("SpecialAudioPlayerMarker");
    }

    // Built asleep, so that the guard knows its reference when it wakes.
    template <class Marker>
    GameObject& MakeGuarded(const std::string& name) {
        GameObject& object = Create(name);
        object.SetActive(false);
        auto& marker = object.AddComponent<Marker>();
        // The marker is added first, so that the guard can be given its address while the object
        // is still inactive.
        object.AddComponent<DestroyIfAlreadyExists>().SetComponent(&marker);
        object.SetActive(true);
        return object;
    }
};

TEST_F(SmallComponentsTests, FloatAnimationBobsAroundItsStartAndWrapsItsPhase) {
    LoadScene(R"({"objects": [{"name": "Coin", "transform": {"position": [1, 2, 3]},
        "components": [{"type": "FloatAnimation", "fields": {"_range": 0.5, "_speed": 3.14159265}}]}]})");
    GameObject& coin = Find("Coin");
    // The speed is pi radians a second, so 30 frames (half a second) bring the phase to pi/2,
    // where the sine is 1. The height is then 2 + 0.5 = 2.5, while x and z keep their start
    // values.
    Frames(30);
    const glm::vec3 top = coin.GetTransform().Position();
    EXPECT_NEAR(top.y, 2.5f, 1e-3f);
    EXPECT_FLOAT_EQ(top.x, 1);
    EXPECT_FLOAT_EQ(top.z, 3);
    const auto& animation = *coin.GetComponent<FloatAnimation>();
    // Ten seconds at pi radians a second is five full turns, so the phase has to wrap several
    // times. It must stay in the half-open range from 0 to two pi after each frame.
    for (int i = 0; i < 600; ++i) {
        loop.RunFrame();
        ASSERT_LT(animation.Phase(), FloatAnimation::KTwoPi);
        ASSERT_GE(animation.Phase(), 0);
    }
}

TEST_F(SmallComponentsTests, AutoRotateTurnsInItsSpace) {
    LoadScene(R"({"objects": [
        {"name": "Fan", "components": [{"type": "AutoRotate", "fields": {"Rotation": [0, 90, 0]}}]},
        {"name": "Tilted", "transform": {"rotation": [0, 0, 90]}, "children": [
            {"name": "Wheel", "components": [{"type": "AutoRotate", "fields": {"Rotation": [0, 90, 0], "Space": 1}}]}]}]})");
    // One second at 90 degrees a second gives a quarter turn.
    Frames(60);
    ExpectSameRotation(Find("Fan").GetTransform().Rotation(), engine::scene::EulerDegrees({0, 90, 0}));
    // The wheel turns about the world's Y axis although its parent is tilted, so the turn stands
    // on the left of the starting rotation. Turning about its own axis would give the product in
    // the opposite order.
    ExpectSameRotation(Find("Tilted/Wheel").GetTransform().Rotation(),
                       engine::scene::EulerDegrees({0, 90, 0}) * engine::scene::EulerDegrees({0, 0, 90}));
}

TEST_F(SmallComponentsTests, SpriteHorizontalMovementWrapsPastTheViewsEdge) {
    // Half the view's width is 5 * 0.5 = 2.5, and the sprite's share of 2 on top gives 4.5.
    EXPECT_FLOAT_EQ(SpriteHorizontalMovement::OffScreenLimit(5, 0.5f, 2), 4.5f);
    // A 90° camera 5 units away sees 5 units above and below: an orthographic size of 5.
    engine::device::Screen::Override halfAsWide(1080, 2160);
    LoadScene(R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -5]},
         "components": [{"type": "Camera", "fields": {"_fieldOfView": 90}}]},
        {"name": "Cloud", "transform": {"position": [-4.2, 1, 0], "scale": [3.125, 1, 1]},
         "components": [{"id": "sprite", "type": "SpriteRenderer", "fields": {"sprite": "UiSprites/Pill"}},
                        {"type": "SpriteHorizontalMovement",
                         "fields": {"_speed": -60, "_spriteRenderer": {"ref": "sprite"}}}]}]})");
    GameObject& cloud = Find("Cloud");
    loop.RunFrame();
    const auto& movement = *cloud.GetComponent<SpriteHorizontalMovement>();
    // The camera gives 5 * 0.5 = 2.5 again, so the scaled sprite has to contribute the remaining
    // 2.
    EXPECT_NEAR(movement.Limit(), 4.5f, 1e-4f);
    // The cloud starts at -4.2, still inside the limit. The first frame carries it past -4.5, and
    // it comes back at the opposite edge in that same frame instead of staying out of view.
    EXPECT_NEAR(cloud.GetTransform().LocalPosition().x, 4.5f, 1e-4f);
    EXPECT_FLOAT_EQ(cloud.GetTransform().LocalPosition().y, 1);
    loop.RunFrame();
    // Normal movement resumes from the edge, half a unit to the left per frame.
    EXPECT_NEAR(cloud.GetTransform().LocalPosition().x, 4.0f, 1e-4f);
}

TEST_F(SmallComponentsTests, DestroyIfAlreadyExistsKeepsTheFirstCopy) {
    LoadScene(R"({"objects": [{"id": "a", "name": "Audio", "components": [
        {"type": "AudioPlayerMarker"},
        {"type": "DestroyIfAlreadyExists",
         "fields": {"_componentObject": {"ref": "a"}, "_componentType": "AudioPlayerMarker"}}]}]})");
    GameObject& first = Find("Audio");
    // The guard gets a frame to act while the object is alone, which shows that it does not count
    // its own object as an existing copy.
    loop.RunFrame();
    ASSERT_FALSE(first.IsDestroyed());

    // The clone carries the marker and the guard with it, so it is the newcomer that finds an
    // earlier copy and removes itself.
    engine::scene::Handle<GameObject> second = &manager->Instantiate(first);
    // The copy goes at the end of the frame, not at once.
    EXPECT_FALSE(second.IsNullOrDestroyed());
    loop.RunFrame();
    EXPECT_TRUE(second.IsNullOrDestroyed());
    EXPECT_FALSE(first.IsDestroyed());
}

// Each group of objects isolates one reason not to destroy: a different type, a missing reference,
// or an inactive earlier copy. The final object has none of these excuses and goes.
TEST_F(SmallComponentsTests, DestroyIfAlreadyExistsLooksForExactlyTheTypeOnActiveObjects) {
    engine::scene::Handle<GameObject> plain = &MakeGuarded<AudioPlayerMarker>("Plain");
    // A derived type is another type.
    engine::scene::Handle<GameObject> special = &MakeGuarded<SpecialAudioPlayerMarker>("Special");
    // No reference: nothing to compare.
    engine::scene::Handle<GameObject> unguarded = &Create("Unguarded");
    unguarded->AddComponent<AudioPlayerMarker>();
    unguarded->AddComponent<DestroyIfAlreadyExists>();
    loop.RunFrame();
    EXPECT_FALSE(plain.IsNullOrDestroyed());
    EXPECT_FALSE(special.IsNullOrDestroyed());
    EXPECT_FALSE(unguarded.IsNullOrDestroyed());

    // Inactive copies do not count.
    plain->SetActive(false);
    unguarded->SetActive(false);
    // Plain and Unguarded are now inactive and Special is of a derived type, so this object finds
    // no match and survives.
    engine::scene::Handle<GameObject> again = &MakeGuarded<AudioPlayerMarker>("Again");
    loop.RunFrame();
    EXPECT_FALSE(again.IsNullOrDestroyed());
    // Again is active and has exactly the same type, so this one is the duplicate.
    engine::scene::Handle<GameObject> third = &MakeGuarded<AudioPlayerMarker>("Third");
    loop.RunFrame();
    EXPECT_TRUE(third.IsNullOrDestroyed());
}

TEST_F(SmallComponentsTests, DestroyOnCreateRemovesItsObjectAtOnce) {
    LoadScene(R"({"objects": [{"name": "EditorOnly", "components": [{"type": "DestroyOnCreate"}]},
                              {"name": "Kept"}]})");
    // No frame is run between loading and looking, so a removal put off to the end of the frame
    // would fail here. Kept shows that the rest of the scene still loads.
    EXPECT_EQ(manager->Find("EditorOnly"), nullptr);
    EXPECT_NE(manager->Find("Kept"), nullptr);
}

TEST_F(SmallComponentsTests, ShineAnimationWritesItsProgressAndClearsItWhenDestroyed) {
    LoadScene(R"({"objects": [{"name": "Shine", "components": [
        {"type": "ShineAnimation", "fields": {"_defaultShineProgress": 0.3, "_infrequentShineProgress": 0.7}}]}]})");
    GameObject& first = Find("Shine");
    // Held in locals because the static getters hand out the second copy's materials later, while
    // the test still has to read the first copy's.
    const auto defaultShine = ShineAnimation::DefaultShine();
    const auto infrequentShine = ShineAnimation::InfrequentShine();
    ASSERT_NE(defaultShine, nullptr);
    ASSERT_NE(ShineAnimation::DefaultSprite(), nullptr);
    // Loading alone leaves the location at 0; the configured progress reaches the materials during
    // the first frame.
    EXPECT_FLOAT_EQ(defaultShine->GetFloat(ShaderHash::ShineLocation()), 0);
    loop.RunFrame();
    EXPECT_FLOAT_EQ(defaultShine->GetFloat(ShaderHash::ShineLocation()), 0.3f);
    EXPECT_FLOAT_EQ(infrequentShine->GetFloat(ShaderHash::ShineLocation()), 0.7f);

    // The last one created publishes its materials.
    GameObject& second = manager->Instantiate(first);
    EXPECT_NE(ShineAnimation::DefaultShine(), defaultShine);
    // The first copy must clear its own materials, not the published ones, which belong to the
    // second copy by now.
    manager->DestroyImmediate(first);
    EXPECT_FLOAT_EQ(defaultShine->GetFloat(ShaderHash::ShineLocation()), 0);
    EXPECT_FLOAT_EQ(infrequentShine->GetFloat(ShaderHash::ShineLocation()), 0);
    (void)second;
}

TEST_F(SmallComponentsTests, ShineAnimationCanSweepOnItsOwn) {
    LoadScene(R"({"objects": [{"name": "Shine", "components": [
        {"type": "ShineAnimation", "fields": {"_cycleSeconds": 1}}]}]})");
    const auto shine = ShineAnimation::DefaultShine();
    // An ordered set drops repeated values and keeps the smallest first and the largest last,
    // which the checks below rely on.
    std::set<float> seen;
    // Sixty frames cover one full cycle of a second. More than ten distinct values show a moving
    // sweep, and the samples must include exactly 0 and stay at or below 1.
    for (int i = 0; i < 60; ++i) {
        loop.RunFrame();
        seen.insert(shine->GetFloat(ShaderHash::ShineLocation()));
    }
    EXPECT_GT(seen.size(), 10u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_LE(*seen.rbegin(), 1);
}

TEST(HashTests, IdsAreTheEnginesAndStable) {
    const int shader[] = {ShaderHash::ShineLocation(),  ShaderHash::SegmentCount(),
                          ShaderHash::SegmentSpacing(), ShaderHash::LineWidth(),
                          ShaderHash::Radius(),         ShaderHash::Rotation(),
                          ShaderHash::EmissionColor()};
    // The set drops duplicates, so a size equal to the array's length proves that no two names
    // share an id. The layer and animator checks below work the same way.
    EXPECT_EQ(std::set<int>(std::begin(shader), std::end(shader)).size(), 7u);
    EXPECT_EQ(ShaderHash::ShineLocation(), engine::render::ShaderProperty::ToId("_ShineLocation"));
    EXPECT_EQ(ShaderHash::EmissionColor(), engine::render::ShaderProperty::EmissionColor());
    EXPECT_EQ(ShaderHash::Radius(), engine::render::ShaderProperty::Radius());

    const int layers[] = {SortingLayerHash::Default(), SortingLayerHash::MatchBar(),
                          SortingLayerHash::Effects(), SortingLayerHash::Hud(),
                          SortingLayerHash::Panels(),  SortingLayerHash::Overlay()};
    EXPECT_EQ(std::set<int>(std::begin(layers), std::end(layers)).size(), 6u);
    EXPECT_EQ(SortingLayerHash::Default(), 0);
    EXPECT_EQ(SortingLayerHash::Panels(), engine::ui::SortingLayers::NameToId("Panels"));

    const int animator[] = {AnimatorHash::DeathAnimator(), AnimatorHash::DeathStealthAnimator(),
                            AnimatorHash::SpeedAnimator(), AnimatorHash::IsAimingAnimator(),
                            AnimatorHash::Open()};
    EXPECT_EQ(std::set<int>(std::begin(animator), std::end(animator)).size(), 5u);
    // Fixed by the hash function, so saved or authored hashes stay valid between runs.
    EXPECT_EQ(AnimatorHash::SpeedAnimator(), 174817312);
    // Hashing the name at run time must give the same value as the named accessor, or lookups by
    // string and by accessor would part ways.
    EXPECT_EQ(AnimatorHash::StringToHash("Speed"), AnimatorHash::SpeedAnimator());
}

}  // namespace
}  // namespace qf
