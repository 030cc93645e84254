// The player cube in the game wears the saved skin and takes it along on every roll.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/GameHarness.h"

using namespace platform;

namespace {

// The skin copy on the player cube, or null.
GameObject* WornSkin(GameHarness& h) {
  GameObject* player = h.level().Player.get();
  for (std::size_t i = 0; player && i < player->childCount(); ++i)
    if (player->child(i)->name.rfind("Skin", 0) == 0) return player->child(i);
  return nullptr;
}

struct WornCase {
  const char* name;
  bool saved;
  int selectedSkin;
  const char* worn;
};

class SkinsInGame : public ::testing::TestWithParam<WornCase> {};

}  // namespace

TEST_P(SkinsInGame, PlayerCubeWearsTheSavedSkin) {
  const WornCase& c = GetParam();
  GameHarness h({{0, "SpawnPoint 0 0 0\nBlock 1 0 0\nFinish 2 0 0\n"}});
  // The store is read when the cube's skin starts, in the first frame.
  if (c.saved) h.engine().store().SetInt("selectedSkin", c.selectedSkin);
  h.Step(2);
  GameObject* skin = WornSkin(h);
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->name, c.worn);
  EXPECT_EQ(skin->transform().localPosition(), glm::vec3(0));
  EXPECT_EQ(skin->transform().localRotation(), glm::quat(1, 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Choices, SkinsInGame,
                         ::testing::Values(WornCase{"NothingChosenWearsTheClassicCube", false, 0, "Skin0"},
                                           WornCase{"ChosenRobot", true, 7, "Skin7"},
                                           WornCase{"ChosenEmber", true, 10, "Skin10"},
                                           // An edited store must not read past the skins.
                                           WornCase{"NoSuchSkinWearsTheClassicCube", true, 11, "Skin0"},
                                           WornCase{"NegativeWearsTheClassicCube", true, -3, "Skin0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkinsInGame, TheSkinRollsWithTheCube) {
  GameHarness h({{0, "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 2 0 0\nFinish 5 0 5\n"}});
  h.engine().store().SetInt("selectedSkin", 3);
  h.Open();
  GameObject* skin = WornSkin(h);
  ASSERT_NE(skin, nullptr);
  const glm::vec3 before = h.PlayerPosition();
  h.Swipe("right");
  h.SettleMove();
  ASSERT_NE(h.PlayerPosition(), before);
  EXPECT_LT(glm::length(skin->transform().position() - h.PlayerPosition()), 1e-4f);
  EXPECT_EQ(WornSkin(h), skin);
}
