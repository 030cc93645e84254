// The economy as a player meets it in the real scenes: coins bought in the shop's chests, the won
// skin chosen on the skins screen, and the cube in the game wearing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
  // A stroke to the left brings the won skin, the second one owned, and its control into view.
  for (auto [phase, x] : {std::pair{TouchPhase::Began, 700.0f}, std::pair{TouchPhase::Moved, 600.0f}}) {
    app.engine().input().touches.push_back({0, {x, 1170}, phase});
    app.Step();
  }
  app.Wait(1);
  ASSERT_TRUE(app.Click(select));
  EXPECT_EQ(app.store().GetInt("selectedSkin"), static_cast<int>(won));

  ASSERT_TRUE(app.Click("StartPlaying"));
  app.StepUntilScene("MMenu");
  app.Wait(0.5);
  ASSERT_TRUE(app.ClickInto("playBtn", "SampleScene"));
  app.Step(3);
  EXPECT_EQ(WornSkin(), "Skin" + std::to_string(won));
}

// A chest bought while a tab is taking the player out of the shop: its screen replaces the shop
// within 0.4 s, so the opening would never be seen and the bar it hides would stay hidden on the
// next screen. Real taps, the pop-up open first: whichever control is read first decides, and the
// coins paid always match the skins owned.
struct ChestAndTabCase {
  const char* name;
  std::vector<std::vector<std::string>> taps;  // each a set of fingers lifted together
  bool bought;
};
void PrintTo(const ChestAndTabCase& c, std::ostream* os) { *os << c.name; }

class ChestAndTab : public ::testing::TestWithParam<ChestAndTabCase> {};

TEST_P(ChestAndTab, OneOfThemWinsAndTheCoinsMatchTheSkins) {
  const ChestAndTabCase& c = GetParam();
  FlowHarness app;
  app.store().SetInt("balance", 30);
  app.Open();
  app.Wait(0.5);
  ASSERT_TRUE(app.ClickInto("OpenShop", "Shop"));
  app.Wait(0.5);
  app.Tap("OpenPopUp0");
  ASSERT_TRUE(app.Active("OpenChest"));
  for (const auto& fingers : c.taps) app.TapTogether(fingers);
  app.Wait(1);

  const std::string owned = app.store().GetString("avSkins");
  const int skins = static_cast<int>(std::count(owned.begin(), owned.end(), '1'));
  EXPECT_EQ(app.store().GetInt("balance"), c.bought ? 0 : 30);
  EXPECT_EQ(skins, c.bought ? 2 : 1) << owned;
  if (c.bought) {
    // Still in the shop, the chest open; back on the shelf the bar shows again and works.
    EXPECT_EQ(app.scene(), "Shop");
    EXPECT_TRUE(app.Active("chestGO0"));
    ASSERT_TRUE(app.Click("ReturnFromChestOpening"));
  } else {
    EXPECT_EQ(app.scene(), "Skins");
  }
  ASSERT_TRUE(app.Active("NavigationBar"));
  EXPECT_TRUE(app.ClickInto("StartPlaying", "MMenu"));
}

INSTANTIATE_TEST_SUITE_P(
    Fingers, ChestAndTab,
    ::testing::Values(ChestAndTabCase{"TabThenChest", {{"OpenSkins"}, {"OpenChest"}}, false},
                      ChestAndTabCase{"TabAndChestTogether", {{"OpenSkins", "OpenChest"}}, false},
                      ChestAndTabCase{"ChestAndTabTogether", {{"OpenChest", "OpenSkins"}}, true}),
    [](const auto& info) { return std::string(info.param.name); });
