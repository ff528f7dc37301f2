/*
 * Loads the test room and the player from their templates, runs 30 frames and checks that the
 * player is alive and still at floor height.
 */
#include <gtest/gtest.h>

#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/player/PlayerView.h"
#include "tests/game/gameplay/character/GameplayWorld.h"

namespace qf::gameplaytesting {
namespace {

using GameplayContentTest = GameplayWorld;

TEST_F(GameplayContentTest, PlayerAndRoomLoadAndRun) {
    Spawn("templates/gameplay/TestRoom.json");
    auto& player = Spawn("templates/characters/Player.json");
    Frames(30);
    auto* view = player.GetComponent<PlayerView>();
    // Ends the test if the component is absent, because the lines after it use the pointer.
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsAlive());
    EXPECT_NEAR(view->Position().y, 0.0f, 0.1f);
}

}  // namespace
}  // namespace qf::gameplaytesting
