// The economy as a player meets it in the real scenes: coins bought in the shop's chests, the won
// skin chosen on the skins screen, and the cube in the game wearing it.
#include <gtest/gtest.h>

#include <string>

#include "Scripts/ColDetector.h"
#include "Scripts/SkinsManagement.h"
#include "tests/game/FlowHarness.h"

using namespace platform;

namespace {

// The skin copy on the player cube, or "".
std::string WornSkin() {
  GameObject* player = ColDetector::colDetector ? ColDetector::colDetector->Player.get() : nullptr;
  for (std::size_t i = 0; player && i < player->childCount(); ++i)
    if (player->child(i)->name.rfind("Skin", 0) == 0) return player->child(i)->name;
  return "";
}

}  // namespace

TEST(ShopFlow, BuyAChestChooseTheSkinWonAndPlayWithIt) {
  FlowHarness app;
  app.store().SetInt("balance", 40);
  app.Open();
  app.Wait(1.5);

  ASSERT_TRUE(app.ClickInto("OpenShop", "Shop"));
  app.Wait(0.5);
  ASSERT_TRUE(app.Click("OpenPopUp0"));
  ASSERT_TRUE(app.Click("OpenChest"));
  EXPECT_EQ(app.store().GetInt("balance"), 10);
  EXPECT_EQ(app.Text("balanceDisplay"), "10");
  const std::string owned = app.store().GetString("avSkins");
  const std::size_t won = owned.find('1', 1);
  ASSERT_LT(won, 6u) << owned;
  EXPECT_FALSE(app.Active("NavigationBar"));
  app.Wait(1);
  ASSERT_TRUE(app.Click("ReturnFromChestOpening"));
  EXPECT_TRUE(app.Active("NavigationBar"));

  // Silver again, with ten coins: refused.
  ASSERT_TRUE(app.Click("OpenPopUp0"));
  ASSERT_TRUE(app.Click("OpenChest"));
  EXPECT_EQ(app.store().GetString("avSkins"), owned);
  EXPECT_EQ(app.store().GetInt("balance"), 10);
  ASSERT_TRUE(app.Click("ClosePopUp"));

  ASSERT_TRUE(app.ClickInto("OpenSkins", "Skins"));
  app.Wait(0.5);
  const std::string select = "SelectSkin" + std::to_string(won);
  ASSERT_TRUE(app.Active(select));
  ASSERT_TRUE(app.Click(select));
  EXPECT_EQ(app.store().GetInt("selectedSkin"), static_cast<int>(won));

  ASSERT_TRUE(app.Click("StartPlaying"));
  app.StepUntilScene("MMenu");
  app.Wait(0.5);
  ASSERT_TRUE(app.ClickInto("playBtn", "SampleScene"));
  app.Step(3);
  EXPECT_EQ(WornSkin(), "Skin" + std::to_string(won));
}
