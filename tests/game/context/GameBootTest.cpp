/*
 * Boots the game through BootGame() and expects the menu scene to be active after Step(5).
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "context/GameBoot.h"
#include "engine/core/Engine.h"

namespace {

class GameBootTest : public testing_support::GameTest {};

TEST_F(GameBootTest, TheGameStartsInTheMenuScene) {
    zarnoth::BootGame();
    Step(5);
    EXPECT_EQ(engine->activeSceneName(), "menu");
}

}  // namespace
