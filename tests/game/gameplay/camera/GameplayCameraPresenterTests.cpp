/*
 * Drives the camera presenter in a small scene and checks how it follows the player, how hits add
 * trauma that decays, and how trauma becomes a noise-driven rotation. A test sets the config
 * fields and the scripted time, moves the player or adds hits, calls LateTick by hand and then
 * reads the camera's transform or the trauma. Trauma and noise time carry over from one LateTick
 * to the next, so the number and order of calls decide the expected values. The parameterised
 * suites take their rows from small case structs, whose names become the test names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/rx/Subject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/gameplay/camera/CameraConfig.h"
#include "game/gameplay/camera/CameraView.h"
#include "game/gameplay/camera/GameplayCameraPresenter.h"
#include "game/gameplay/player/PlayerView.h"

namespace qf {
namespace {

// Time that stands still unless a test changes the fields: DeltaTime is the product of the two, so
// 0.1 s at scale 0.1 gives 0.01 s. The update subject is never fired here, which leaves LateTick
// as the only thing that moves the presenter on.
class ScriptedTime : public ITimeProvider {
  public:
    float DeltaTime() const override { return unscaledDelta * timeScale; }
    float UnscaledDeltaTime() const override { return unscaledDelta; }
    float RealtimeSinceStartup() const override { return 0; }
    engine::time::DateTimeOffset UtcNow() const override { return {}; }
    engine::rx::Observable<TimeData> OnUpdate() const override { return updates; }

    float unscaledDelta = 0.05f;
    float timeScale = 1;
    std::shared_ptr<engine::rx::Subject<TimeData>> updates =
        std::make_shared<engine::rx::Subject<TimeData>>();
};

// Shake tuning that makes the arithmetic of the examples easy to follow.
CameraConfig::Fields ShakeFields() {
    CameraConfig::Fields fields;
    fields.MAXYaw = 10;
    fields.MAXPitch = 10;
    fields.MAXRoll = 10;
    fields.TraumaDecay = 1;
    fields.TraumaDecayDuration = 0.5f;
    // One player hit stays below the limit of 1 and two go over it, which the clamping case relies
    // on.
    fields.TraumaPlayer = 0.6f;
    fields.TraumaPlayerStealth = 0.3f;
    fields.TraumaEnemy = 0.2f;
    // This is the factor 2 at the end of the expected degrees in the shake test.
    fields.ShakeMultiplier = 2;
    return fields;
}

// A camera and a player in a scene, and the presenter between them.
class CameraWorld {
  public:
    // Takes the fields by value and builds the config from them at once, so a test must finish its
    // changes to the fields before it makes the world. The scripted time can still be changed
    // afterwards, as it is shared.
    explicit CameraWorld(CameraConfig::Fields fields = ShakeFields()) {
        engine::scene::GameObject& cameraObject = manager.CreateGameObject("Camera");
        cameraView = &cameraObject.AddComponent<CameraView>();
        player = &manager.CreateGameObject("Player");
        presenter = std::make_unique<GameplayCameraPresenter>(
            detail::Unowned(*cameraView), detail::Unowned(player->AddComponent<PlayerView>()),
            std::make_shared<CameraConfig>(fields), nullptr, time);
    }

    engine::scene::Transform& Camera() const { return cameraView->Transform(); }

    engine::scene::ComponentRegistry registry;
    // The order of these members matters: the guard and the manager refer to the loop, and the
    // manager also to the registry, so both must be built earlier and destroyed later.
    engine::loop::FrameLoop loop{{std::make_shared<engine::loop::VirtualClock>(0.05)}};
    engine::loop::FrameLoop::CurrentGuard current{loop};
    engine::scene::SceneManager manager{loop, engine::scene::SceneManagerOptions{{}, &registry}};
    std::shared_ptr<ScriptedTime> time = std::make_shared<ScriptedTime>();
    // Both raw pointers refer to things the scene owns; the world never deletes them.
    CameraView* cameraView = nullptr;
    engine::scene::GameObject* player = nullptr;
    // Declared last so that it is destroyed first, while the views it works with still exist.
    std::unique_ptr<GameplayCameraPresenter> presenter;
};

// The same rotation, either sign of the quaternion.
::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle between the two, so the limit below allows about 0.16 degrees.
    const float alignment = std::abs(glm::dot(actual, expected));
    if (alignment > 1 - 1e-6f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rotations differ by " << glm::degrees(2 * std::acos(std::min(alignment, 1.0f))) << " degrees";
}

struct FollowCase {
    const char* name;
    float distance;
    float height;
    glm::vec3 player;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes, so it has to stay in the namespace of the struct. The other PrintTo overloads work the
// same way.
void PrintTo(const FollowCase& test, std::ostream* stream) { *stream << test.name; }

class GameplayCameraFollowTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(GameplayCameraFollowTest, WithoutTraumaTheCameraHangsBehindAndAboveLookingAtThePlayer) {
    const FollowCase& test = GetParam();
    CameraConfig::Fields fields = ShakeFields();
    fields.CameraDistance = test.distance;
    fields.CameraHeight = test.height;
    CameraWorld world(fields);

    // No smoothing: every frame the camera is exactly where the player's position says.
    for (const glm::vec3& position : {test.player, test.player + glm::vec3(2.5f, 0, -7)}) {
        world.player->GetTransform().SetPosition(position);
        world.presenter->LateTick();

        const glm::vec3 camera = world.Camera().Position();
        EXPECT_FLOAT_EQ(camera.x, position.x);
        EXPECT_FLOAT_EQ(camera.y, position.y + test.height);
        // The offset runs along the world's z axis. For the first case the player at (3, 0, -4)
        // puts the camera at (3, 2, -14), and the second position (5.5, 0, -11) puts it at (5.5,
        // 2, -21).
        EXPECT_FLOAT_EQ(camera.z, position.z - test.distance);
        const glm::vec3 towardsPlayer = glm::normalize(position - camera);
        // Two unit vectors have a dot product of 1 only when they point the same way.
        EXPECT_NEAR(glm::dot(world.Camera().Forward(), towardsPlayer), 1, 1e-6f);
        EXPECT_NEAR(world.Camera().Right().y, 0, 1e-6f) << "the camera rolled";
    }
}

// GoogleTest needs the generated names to be unique and made of letters and digits, so a new case
// needs such a name too.
INSTANTIATE_TEST_SUITE_P(Offsets, GameplayCameraFollowTest,
                         ::testing::Values(FollowCase{"builtInDefaults", 10, 2, {3, 0, -4}},
                                           FollowCase{"authoredTopDown", 6, 11, {-1.5f, 0.25f, 8}}),
                         [](const ::testing::TestParamInfo<FollowCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(GameplayCameraTest, TheBuiltInDistanceAndHeightAreTenAndTwo) {
    const CameraConfig config(CameraConfig::Fields{});
    EXPECT_FLOAT_EQ(config.CameraDistance(), 10);
    EXPECT_FLOAT_EQ(config.CameraHeight(), 2);
}

TEST(GameplayCameraTest, AGonePlayerLeavesTheCameraWhereItIs) {
    CameraWorld world;
    world.player->GetTransform().SetPosition({1, 0, 1});
    world.presenter->LateTick();
    // With the built-in distance 10 and height 2 this is (1, 2, -9).
    const glm::vec3 before = world.Camera().Position();
    // The player goes at once, with no frame in between, so the next LateTick already has to cope
    // without it. The comparison after it is exact: any movement at all fails.
    world.manager.DestroyImmediate(*world.player);
    world.presenter->LateTick();
    EXPECT_EQ(world.Camera().Position(), before);
}

// The fields are in the order of AddShake's arguments, and the cases below fill them by position.
struct Hit {
    bool isPlayer;
    bool stealthHit;
};

struct TraumaCase {
    const char* name;
    std::vector<Hit> hits;
    float trauma;
};

void PrintTo(const TraumaCase& test, std::ostream* stream) { *stream << test.name; }

class GameplayCameraTraumaTest : public ::testing::TestWithParam<TraumaCase> {};

TEST_P(GameplayCameraTraumaTest, EachHitAddsItsTraumaUpToOne) {
    const TraumaCase& test = GetParam();
    CameraWorld world;
    // No LateTick comes between the hits, so nothing decays: 0.6 + 0.6 is cut to 1, and 0.2 + 0.6
    // gives 0.8.
    for (const Hit& hit : test.hits) world.presenter->AddShake(hit.isPlayer, hit.stealthHit);
    EXPECT_FLOAT_EQ(world.presenter->Trauma(), test.trauma);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, GameplayCameraTraumaTest,
    ::testing::Values(TraumaCase{"onePlayerHit", {{true, false}}, 0.6f},
                      TraumaCase{"twoPlayerHitsClampToOne", {{true, false}, {true, false}}, 1},
                      TraumaCase{"stealthPlayerHit", {{true, true}}, 0.3f},
                      TraumaCase{"enemyHitIgnoresTheStealthFlag", {{false, true}}, 0.2f},
                      TraumaCase{"enemyThenPlayer", {{false, false}, {true, false}}, 0.8f}),
    [](const ::testing::TestParamInfo<TraumaCase>& info) { return std::string(info.param.name); });

struct DecayCase {
    const char* name;
    float frameTime;
    float timeScale;
    float trauma;
};

void PrintTo(const DecayCase& test, std::ostream* stream) { *stream << test.name; }

class GameplayCameraDecayTest : public ::testing::TestWithParam<DecayCase> {};

TEST_P(GameplayCameraDecayTest, TraumaDecaysByTheScaledFrameTime) {
    const DecayCase& test = GetParam();
    CameraWorld world;
    world.time->unscaledDelta = test.frameTime;
    world.time->timeScale = test.timeScale;
    world.presenter->AddShake(true, false);
    // The second hit takes 1.2 down to the limit, so the decay starts from exactly 1.
    world.presenter->AddShake(true, false);
    world.presenter->LateTick();
    EXPECT_NEAR(world.presenter->Trauma(), test.trauma, 1e-6f);
}

// In slow motion the frame is 0.1 × 0.1 = 0.01 s, which takes off 0.015. A 2 s frame would take
// off 3 and has to stop at 0.
INSTANTIATE_TEST_SUITE_P(Frames, GameplayCameraDecayTest,
                         // Decay 1 and duration 0.5 from trauma 1: 1 - t × 1 × (1 + 0.5).
                         ::testing::Values(DecayCase{"tenthOfASecond", 0.1f, 1, 0.85f},
                                           DecayCase{"slowMotion", 0.1f, 0.1f, 0.985f},
                                           DecayCase{"neverBelowZero", 2, 1, 0}),
                         [](const ::testing::TestParamInfo<DecayCase>& info) {
                             return std::string(info.param.name);
                         });

struct ShakeCase {
    const char* name;
    // Amplitudes; only one is set.
    float maxYaw;
    float maxPitch;
    float maxRoll;
    float timeScale;
    int playerHits;
    // trauma² as the example gives it.
    float shakeFactor;
    // The camera axis turned about, and the noise seed that drives it.
    glm::vec3 axis;
    float seed;
};

void PrintTo(const ShakeCase& test, std::ostream* stream) { *stream << test.name; }

class GameplayCameraShakeTest : public ::testing::TestWithParam<ShakeCase> {};

TEST_P(GameplayCameraShakeTest, TurnsAboutOneAxisByTraumaSquaredTimesAmplitudeAndNoise) {
    const ShakeCase& test = GetParam();
    CameraConfig::Fields fields = ShakeFields();
    fields.MAXYaw = test.maxYaw;
    fields.MAXPitch = test.maxPitch;
    fields.MAXRoll = test.maxRoll;
    // Half a unit per hit makes the squares simple: two hits give 1 and a factor of 1, one hit
    // gives 0.5 and a factor of 0.25.
    fields.TraumaPlayer = 0.5f;
    CameraWorld world(fields);
    world.time->timeScale = test.timeScale;
    world.player->GetTransform().SetPosition({2, 0, 3});

    // A frame without trauma gives the unshaken rotation to compare with. It must come before the
    // hits, and it also moves the noise time on by one frame.
    world.presenter->LateTick();
    const glm::quat look = world.Camera().LocalRotation();
    for (int i = 0; i < test.playerHits; ++i) world.presenter->AddShake(true, false);
    world.presenter->LateTick();

    // The noise is sampled at the scaled time since the start: two frames.
    const float frame = world.time->unscaledDelta * test.timeScale;
    // 0.05 s frames give 0.1 s at normal speed and 0.05 s at half speed, so the slow case samples
    // the noise at another point.
    const float time = frame + frame;
    const float noise = GameplayCameraPresenter::GetPerlinNoiseNeg1To1(test.seed, time);
    // With noise near zero the rotation would be tiny about whichever axis, and a mix-up of axes
    // could pass.
    ASSERT_GT(std::abs(noise), 0.1f) << "the noise gives too little to tell the axes apart";
    // Two of the three are zero, so the sum is the one amplitude under test.
    const float amplitude = test.maxYaw + test.maxPitch + test.maxRoll;
    const float degrees = test.shakeFactor * amplitude * noise * 2;
    // The right-hand factor applies first, so the shake is added on top of the look rotation, and
    // swapping them would turn about other axes. For a noise of 0.5 and an amplitude of 10, full
    // trauma turns by 10 degrees and half trauma by 2.5.
    const glm::quat expected = engine::scene::EulerDegrees(test.axis * degrees) * look;
    EXPECT_TRUE(SameRotation(world.Camera().LocalRotation(), expected));
    // The shake turns, it never moves the camera off its place.
    EXPECT_FLOAT_EQ(world.Camera().Position().y, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, GameplayCameraShakeTest,
    ::testing::Values(ShakeCase{"yawTurnsAboutX", 10, 0, 0, 1, 2, 1, {1, 0, 0}, 1},
                      ShakeCase{"pitchTurnsAboutY", 0, 10, 0, 1, 2, 1, {0, 1, 0}, 2},
                      ShakeCase{"rollTurnsAboutZ", 0, 0, 10, 1, 2, 1, {0, 0, 1}, 3},
                      ShakeCase{"halfTraumaQuartersTheShake", 0, 0, 10, 1, 1, 0.25f, {0, 0, 1}, 3},
                      ShakeCase{"slowMotionSlowsTheNoise", 0, 10, 0, 0.5f, 2, 1, {0, 1, 0}, 2}),
    [](const ::testing::TestParamInfo<ShakeCase>& info) { return std::string(info.param.name); });

TEST(GameplayCameraTest, NoiseIsSmoothWithinMinusOneToOneAndDiffersBySeed) {
    // The extremes start at the opposite ends of the range, so that the samples pull them apart.
    float lowest = 1;
    float highest = -1;
    float largestStep = 0;
    float seedsApart = 0;
    float previous = GameplayCameraPresenter::GetPerlinNoiseNeg1To1(1, 0);
    for (int i = 1; i <= 20000; ++i) {
        // Computed from the index, not summed up, so rounding errors do not build up over the 20 s
        // covered.
        const float time = static_cast<float>(i) * 0.001f;
        const float noise = GameplayCameraPresenter::GetPerlinNoiseNeg1To1(1, time);
        lowest = std::min(lowest, noise);
        highest = std::max(highest, noise);
        largestStep = std::max(largestStep, std::abs(noise - previous));
        // Compares both seeds at the same moment; one clear gap is enough to show that the curves
        // differ.
        seedsApart =
            std::max(seedsApart, std::abs(noise - GameplayCameraPresenter::GetPerlinNoiseNeg1To1(2, time)));
        previous = noise;
    }
    EXPECT_GE(lowest, -1);
    EXPECT_LE(highest, 1);
    EXPECT_GT(highest - lowest, 0.8f) << "hardly any shake";
    EXPECT_LT(largestStep, 0.01f) << "not smooth";
    EXPECT_GT(seedsApart, 0.3f) << "the axes would shake alike";
}

}  // namespace
}  // namespace qf
