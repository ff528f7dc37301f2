/*
 * Checks when a player model fires, how it loses lives and what damage it deals, without a scene
 * or a real clock. The fixture joins the model to time values the test sets by hand: a frame
 * writes the delta and the target flag, ticks the model once and reports whether the fire event
 * came. Two parameterised suites run tables of scripts, one for the rhythm of shots and one for
 * hits, and single tests cover a negative life and the damage values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/gameplay/player/PlayerConfig.h"
#include "game/gameplay/player/PlayerModel.h"

namespace qf {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Frame times set by the test; the scaled delta is the unscaled one times the time scale.
class ScriptedTime : public ITimeProvider {
  public:
    float DeltaTime() const override { return unscaledDelta * timeScale; }
    float UnscaledDeltaTime() const override { return unscaledDelta; }
    // Stays at 0, as UtcNow stays at its default, so the cooldown in these tests runs on the frame
    // deltas alone.
    float RealtimeSinceStartup() const override { return 0; }
    engine::time::DateTimeOffset UtcNow() const override { return {}; }
    engine::rx::Observable<TimeData> OnUpdate() const override { return updates; }

    float unscaledDelta = 0;
    float timeScale = 1;
    // Backs OnUpdate; the fixture steps the model by calling Tick itself and does not rely on this
    // stream.
    std::shared_ptr<engine::rx::Subject<TimeData>> updates =
        std::make_shared<engine::rx::Subject<TimeData>>();
};

// The defaults let the cadence and hit tests name only the rate of fire, in seconds between shots,
// and the number of lives.
std::shared_ptr<PlayerConfig> Config(float rateOfFire, std::int32_t lifeAmount, float defaultDamage = 1,
                                     float stealthMultiplier = 3) {
    return std::make_shared<PlayerConfig>(
        PlayerConfig::Fields{rateOfFire, lifeAmount, defaultDamage, stealthMultiplier});
}

class PlayerModelFixture {
  public:
    // The subscription captures `this` and counts shots from the start, so the fixture has to stay
    // where it was built for as long as it is subscribed.
    PlayerModelFixture(float rateOfFire, std::int32_t lifeAmount)
        : model(Config(rateOfFire, lifeAmount), time),
          _fired(model.Fire()->Subscribe([this](const engine::rx::Unit&) { ++fired; })) {}
    // Ends the subscription before the members go, so the callback cannot touch a counter that no
    // longer exists.
    ~PlayerModelFixture() { _fired->Dispose(); }

    // One frame of `unscaledDelta` seconds with the target held or not; true when it fired.
    bool Frame(float unscaledDelta, bool hasTarget) {
        // Both inputs must be in place before Tick, which decides on the shot; the counter is
        // compared around that one call.
        time->unscaledDelta = unscaledDelta;
        model.HasTarget()->Set(hasTarget);
        const int before = fired;
        model.Tick();
        return fired > before;
    }

    // Members are initialised in the order of declaration, whatever the initialiser list says.
    // `time` must stay above `model`, which takes it, and `fired` above `_fired`, whose callback
    // increments it.
    std::shared_ptr<ScriptedTime> time = std::make_shared<ScriptedTime>();
    PlayerModel model;
    int fired = 0;

  private:
    engine::rx::DisposablePtr _fired;
};

struct Step {
    float unscaledDelta;
    bool hasTarget;
};

std::vector<Step> Repeat(int frames, Step step) {
    return std::vector<Step>(static_cast<std::size_t>(frames), step);
}

// Puts scripts one after another. Step indices run on across the parts: one step followed by 24
// makes the next part begin at index 25.
std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The steps hold unscaled seconds, while the cooldown runs on scaled ones, so `timeScale` decides
// how much of a step counts.
struct CadenceCase {
    const char* name;
    float rateOfFire;
    std::int32_t lifeAmount;
    float timeScale;
    std::vector<Step> steps;
    // Indices of the steps that fire.
    std::vector<int> fires;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in its messages
// in place of the struct's bytes.
void PrintTo(const CadenceCase& test, std::ostream* stream) { *stream << test.name; }

class PlayerModelCadenceTest : public ::testing::TestWithParam<CadenceCase> {};

// With a rate of 0.5 and steps of 0.125, the shot at index 0 is followed by four steps that bring
// the cooldown to exactly 0 at index 4. Zero counts as run out, so that tick fires instead of the
// one after it.
TEST_P(PlayerModelCadenceTest, FiresAtTheFirstTickWhoseCooldownIsNotAboveZero) {
    const CadenceCase& test = GetParam();
    PlayerModelFixture player(test.rateOfFire, test.lifeAmount);
    player.time->timeScale = test.timeScale;
    std::vector<int> fires;
    for (std::size_t i = 0; i < test.steps.size(); ++i) {
        if (player.Frame(test.steps[i].unscaledDelta, test.steps[i].hasTarget))
            fires.push_back(static_cast<int>(i));
    }
    EXPECT_THAT(fires, ElementsAreArray(test.fires));
}

// In the case of the late target, index 26 stays silent because the shot at 25 has started a new
// cooldown. In slow motion the steps count a tenth: 0.49 s is too little, another 0.02 s makes
// 0.51 and index 2 fires, and the following 0.49 s is again too little.
INSTANTIATE_TEST_SUITE_P(
    Scripts, PlayerModelCadenceTest,
    ::testing::Values(
        // Frames of 1/8 s from time 0: shots at 0, 0.5, 1.0 and 1.5 s.
        CadenceCase{"targetHeldFromTimeZero", 0.5f, 5, 1, Repeat(13, {0.125f, true}), {0, 4, 8, 12}},
        // The cooldown ran out long ago, so the new target is fired at in its first tick.
        CadenceCase{"targetGainedThreeSecondsAfterTheShot",
                    0.5f,
                    5,
                    1,
                    Join({{{0.125f, true}}, Repeat(24, {0.125f, false}), {{0.125f, true}, {0.125f, true}}}),
                    {0, 25}},
        // Gained at 0.2 s, with 0.3 s of cooldown left: not at 0.49 s, at 0.51 s.
        CadenceCase{"targetGainedPointTwoAfterTheShot",
                    0.5f,
                    5,
                    1,
                    {{0, true}, {0.2f, false}, {0.25f, true}, {0.04f, true}, {0.02f, true}},
                    {0, 4}},
        // A tenth of the speed: 4.9 s of real time are only 0.49 s of cooldown.
        CadenceCase{"slowMotionStretchesTheCooldown",
                    0.5f,
                    5,
                    0.1f,
                    {{0.125f, true}, {4.9f, true}, {0.2f, true}, {4.9f, true}},
                    {0, 2}},
        CadenceCase{"noTargetNoShot", 0.5f, 5, 1, Repeat(10, {0.125f, false}), {}},
        CadenceCase{"noLifeNoShot", 0.5f, 0, 1, Repeat(10, {0.125f, true}), {}}),
    [](const ::testing::TestParamInfo<CadenceCase>& info) { return std::string(info.param.name); });

// `life` and `dead` are the state expected after `hits` hits on a player who starts with
// `lifeAmount` lives.
struct HitCase {
    const char* name;
    std::int32_t lifeAmount;
    int hits;
    std::int32_t life;
    bool dead;
};

void PrintTo(const HitCase& test, std::ostream* stream) { *stream << test.name; }

class PlayerModelHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(PlayerModelHitTest, EachHitTakesOneLifeUntilThePlayerIsDead) {
    const HitCase& test = GetParam();
    PlayerModelFixture player(0.5f, test.lifeAmount);
    std::vector<std::int32_t> seen;
    // Subscribing delivers the current value at once, which is the 1 in the count below. With 5
    // lives and 2 hits the list is 5, 4, 3, so 1 + 5 - 3 = 3 entries.
    engine::rx::DisposablePtr lives =
        player.model.Life()->Subscribe([&seen](const std::int32_t& life) { seen.push_back(life); });

    for (int i = 0; i < test.hits; ++i) player.model.Hit();

    EXPECT_EQ(player.model.Life()->Value(), test.life);
    EXPECT_EQ(player.model.IsDead(), test.dead);
    EXPECT_EQ(player.model.MaxLife(), test.lifeAmount);
    // Notified once per life lost, never below 0.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(1 + test.lifeAmount - test.life));
    // A dead player never fires again.
    EXPECT_EQ(player.Frame(1, true), !test.dead);
    // The callback writes to the local `seen`, so the subscription ends before the test returns.
    lives->Dispose();
}

// Hits beyond the last life change nothing: three hits on one life notify 1 and 0, and two hits on
// a player with no life leave just the first 0.
INSTANTIATE_TEST_SUITE_P(
    Lives, PlayerModelHitTest,
    ::testing::Values(HitCase{"lastLife", 1, 1, 0, true}, HitCase{"hitsAfterDeath", 1, 3, 0, true},
                      HitCase{"someLeft", 5, 2, 3, false}, HitCase{"deadFromTheStart", 0, 2, 0, true}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// Life can be written from outside, so dead means zero or below, not exactly zero. A hit on such a
// player leaves the -1 as it is.
TEST(PlayerModelTest, LifeWrittenBelowZeroCountsAsDead) {
    PlayerModelFixture player(0.5f, 5);
    player.model.Life()->Set(-1);
    EXPECT_TRUE(player.model.IsDead());
    player.model.Hit();
    EXPECT_EQ(player.model.Life()->Value(), -1);
    EXPECT_FALSE(player.Frame(1, true));
}

TEST(PlayerModelTest, StealthHitsMultiplyTheDefaultDamage) {
    PlayerModel model(Config(0.5f, 5, 2, 3), std::make_shared<ScriptedTime>());
    EXPECT_FLOAT_EQ(model.Damage(), 2);
    // Default damage 2 times the stealth multiplier 3 gives 6; the plain damage stays 2.
    EXPECT_FLOAT_EQ(model.StealthDamage(), 6);
}

}  // namespace
}  // namespace qf
