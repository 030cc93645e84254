// Buying and opening chests: the price, the refusal, the draw of an unowned skin, what the
// screen shows while a chest is open and on the way back, and the purchases that must not be made.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "Scripts/ChestBurst.h"
#include "Scripts/PopUpScript.h"
#include "tests/game/ShopHarness.h"

using namespace platform;

namespace {

Chest& ChestOf(ShopHarness& h) { return *h.Find("ShopSystem")->GetComponent<Chest>(); }

// Opens the shop with `avSkins` and `balance`, and the pop-up of chest kind `kind`.
void ShopAt(ShopHarness& h, const std::string& avSkins, int balance, int kind) {
  h.store().SetString("avSkins", avSkins);
  h.store().SetInt("balance", balance);
  h.Open("Shop");
  h.Find("UIElement2")->GetComponent<PopUpScript>()->OpenPopUp(kind);
  h.TakeLog();
}

// The skins that `after` owns and `before` did not.
std::string NewlyOwned(const std::string& before, const std::string& after) {
  std::string gained;
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i] == '1' && (i >= before.size() || before[i] != '1')) gained += std::to_string(i) + " ";
  return gained;
}

}  // namespace

TEST(ChestPurchase, OneCoinShortIsRefusedAndChangesNothing) {
  ShopHarness h;
  h.AddNavigationBar();
  ShopAt(h, "10000000000", 29, 0);
  ASSERT_TRUE(h.Click("OpenChest"));
  EXPECT_TRUE(ShopHarness::Contains(h.TakeLog(), "Insufficient Funds!"));
  EXPECT_EQ(h.store().GetInt("balance"), 29);
  EXPECT_EQ(h.store().GetString("avSkins"), "10000000000");
  EXPECT_FALSE(h.Active("chestGO0"));
  EXPECT_TRUE(h.Active("UIElement"));
  EXPECT_TRUE(h.Active("UIElement2"));
  EXPECT_TRUE(NavigationScript::navScript->gameObject()->activeSelf());
}

TEST(ChestPurchase, ExactPriceBuysASilverChestAndShowsTheSkinWon) {
  ShopHarness h;
  h.AddNavigationBar();
  ShopAt(h, "10000000000", 30, 0);
  ASSERT_TRUE(h.Click("OpenChest"));
  const auto log = h.TakeLog();
  EXPECT_TRUE(ShopHarness::Contains(log, "0"));  // the new balance
  EXPECT_EQ(h.store().GetInt("balance"), 0);
  const std::string avSkins = h.store().GetString("avSkins");
  ASSERT_EQ(avSkins.size(), 11u);
  EXPECT_EQ(avSkins[0], '1');
  const std::string gained = NewlyOwned("10000000000", avSkins);
  ASSERT_EQ(gained.size(), 2u) << gained;  // exactly one skin, "N "
  const int won = gained[0] - '0';
  EXPECT_GE(won, 1);
  EXPECT_LE(won, 5);

  // The navigation bar, the shelf (UIElement) and the pop-up (UIElement2) make way for the opened chest.
  EXPECT_FALSE(NavigationScript::navScript->gameObject()->activeSelf());
  EXPECT_EQ(NavigationScript::navScript->balanceDisplay->text, "0");
  EXPECT_FALSE(h.Active("UIElement"));
  EXPECT_FALSE(h.Active("UIElement2"));
  EXPECT_TRUE(h.Active("chestGO0"));
  EXPECT_FALSE(h.Active("chestGO1"));

  // The won skin stands in the display's holder, child 3, at the origin.
  Chest& chest = ChestOf(h);
  ASSERT_TRUE(chest.skinPreview);
  GameObject& holder = *h.Find("chestGO0")->child(3);
  EXPECT_EQ(chest.skinPreview->name, "Skin" + std::to_string(won));
  EXPECT_EQ(chest.skinPreview->parent(), &holder);
  EXPECT_EQ(chest.skinPreview->transform().localScale(), glm::vec3(1));
  EXPECT_EQ(holder.transform().position(), glm::vec3(0));
}

TEST(ChestPurchase, ReturningRemovesTheSkinAndShowsTheShelfAndBarButNotThePopUp) {
  ShopHarness h;
  h.AddNavigationBar();
  ShopAt(h, "10000000000", 100, 1);
  ASSERT_TRUE(h.Click("OpenChest"));
  h.Wait(1);
  const Ref<GameObject> preview = ChestOf(h).skinPreview;
  ASSERT_TRUE(preview);
  ASSERT_TRUE(h.Click("ReturnFromChestOpening"));
  h.Step();
  EXPECT_FALSE(preview);
  EXPECT_TRUE(h.Active("UIElement"));
  EXPECT_TRUE(NavigationScript::navScript->gameObject()->activeSelf());
  EXPECT_FALSE(h.Active("UIElement2"));
  EXPECT_FALSE(h.Active("chestGO1"));
  EXPECT_EQ(h.store().GetInt("balance"), 50);
}

namespace {

struct LastSkinCase {
  const char* name;
  const char* avSkins;
  int kind;
  int price;
  int expected;
};

class ChestLastSkin : public ::testing::TestWithParam<LastSkinCase> {};

}  // namespace

TEST_P(ChestLastSkin, AlwaysGrantsTheOneSkinLeft) {
  const LastSkinCase& c = GetParam();
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    ShopHarness h(1.0f / 60, seed);
    ShopAt(h, c.avSkins, 500, c.kind);
    ASSERT_TRUE(h.Click("OpenChest"));
    EXPECT_EQ(NewlyOwned(c.avSkins, h.store().GetString("avSkins")), std::to_string(c.expected) + " ")
        << seed;
    EXPECT_EQ(h.store().GetInt("balance"), 500 - c.price);
  }
}

INSTANTIATE_TEST_SUITE_P(Chests, ChestLastSkin,
                         ::testing::Values(LastSkinCase{"GoldWithSixAndSevenOwned", "10000011000", 1, 50, 8},
                                           LastSkinCase{"DiamondWithNineOwned", "10000000010", 2, 100, 10},
                                           LastSkinCase{"SilverWithOnlyFourLeft", "11110100000", 0, 30, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChestDraw, IsUniformOverTheUnownedSkinsOfTheRange) {
  ShopHarness h(1.0f / 60, 2024);
  h.Open("Shop");
  Chest& chest = ChestOf(h);
  // Skins 0, 2 and 4 owned: the silver range leaves 1, 3 and 5.
  std::array<int, 11> drawn{};
  const int kDraws = 6000;
  for (int i = 0; i < kDraws; ++i) {
    h.store().SetString("avSkins", "10101000000");
    ++drawn[static_cast<std::size_t>(chest.GetNewSkin(0, 6))];
  }
  for (int owned : {0, 2, 4}) EXPECT_EQ(drawn[static_cast<std::size_t>(owned)], 0) << owned;
  for (int free : {1, 3, 5}) {
    // Each is a third; 5 standard deviations (about 183) either way.
    EXPECT_GT(drawn[static_cast<std::size_t>(free)], kDraws / 3 - 183) << free;
    EXPECT_LT(drawn[static_cast<std::size_t>(free)], kDraws / 3 + 183) << free;
  }
}

TEST(ChestDraw, MarksTheSkinOwnedAndKeepsTheRestOfTheString) {
  ShopHarness h;
  h.Open("Shop");
  Chest& chest = ChestOf(h);
  // A longer string keeps its extra characters; a shorter one is written back padded.
  h.store().SetString("avSkins", "1111111110x01");
  EXPECT_EQ(chest.GetNewSkin(9, 11), 9);
  EXPECT_EQ(h.store().GetString("avSkins"), "1111111111x01");
  h.store().SetString("avSkins", "1111111111");
  EXPECT_EQ(chest.GetNewSkin(9, 11), 10);
  EXPECT_EQ(h.store().GetString("avSkins"), "11111111111");
  h.store().SetString("avSkins", "1");
  const int r = chest.GetNewSkin(6, 9);
  std::string expected = "10000000000";
  expected[static_cast<std::size_t>(r)] = '1';
  EXPECT_EQ(h.store().GetString("avSkins"), expected);
}

// A damaged store that owns no skin still owns skin 0: the shop offers the silver chest for skins
// 1 to 5, the purchase grants one of them, never skin 0 again, and writes skin 0 owned.
TEST(ChestPurchase, ADamagedStoreKeepsSkinZeroOwnedAndIsNeverGrantedIt) {
  const struct {
    const char* name;
    std::function<void(SettingsStore&)> save;
  } cases[] = {
      {"empty", [](SettingsStore& s) { s.SetString("avSkins", ""); }},
      {"all zero", [](SettingsStore& s) { s.SetString("avSkins", "00000000000"); }},
      {"an integer", [](SettingsStore& s) { s.SetInt("avSkins", 7); }},
  };
  for (const auto& c : cases) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      ShopHarness h(1.0f / 60, seed);
      h.AddNavigationBar();
      c.save(h.store());
      h.store().SetInt("balance", 30);
      h.Open("Shop");
      EXPECT_TRUE(h.Active("chests0"));
      h.Find("UIElement2")->GetComponent<PopUpScript>()->OpenPopUp(0);
      ASSERT_TRUE(h.Click("OpenChest"));
      EXPECT_EQ(h.store().GetInt("balance"), 0);
      const std::string avSkins = h.store().GetString("avSkins");
      ASSERT_EQ(avSkins.size(), 11u);
      const std::string gained = NewlyOwned("10000000000", avSkins);
      ASSERT_EQ(gained.size(), 2u) << avSkins;  // skin 0 and exactly one of 1 to 5
      EXPECT_GE(gained[0], '1');
      EXPECT_LE(gained[0], '5');
      EXPECT_EQ(avSkins[0], '1');
    }
  }
}

// A store owning skins 1 to 5 but not skin 0 has nothing left in the silver chest: the shelf does
// not offer it (skin 0 is owned all the same), and a purchase of it is refused before it costs.
TEST(ChestPurchase, SkinZeroMissingFromTheStoreDoesNotKeepTheSilverChestOnTheShelf) {
  ShopHarness h;
  h.AddNavigationBar();
  h.store().SetString("avSkins", "01111100000");
  h.store().SetInt("balance", 30);
  h.Open("Shop");
  EXPECT_FALSE(h.Active("chests0"));
  EXPECT_TRUE(h.Active("chests1"));
  h.Find("UIElement2")->GetComponent<PopUpScript>()->OpenPopUp(0);
  ASSERT_TRUE(h.Click("OpenChest"));
  EXPECT_EQ(h.store().GetInt("balance"), 30);
  EXPECT_EQ(h.store().GetString("avSkins"), "01111100000");
}

TEST(ChestPurchase, AChestEmptiedWhileTheShopIsOpenIsRefusedAndTakenOffTheShelf) {
  ShopHarness h;
  h.AddNavigationBar();
  // Skin 5 is the only common one left; the gold chest is still there too.
  ShopAt(h, "11111000000", 100, 0);
  ASSERT_TRUE(h.Click("OpenChest"));
  EXPECT_EQ(h.store().GetString("avSkins"), "11111100000");
  ASSERT_TRUE(h.Click("ReturnFromChestOpening"));
  EXPECT_TRUE(h.Active("chests0"));  // the shelf is stocked once, when the shop opens

  ASSERT_TRUE(h.Click("OpenPopUp0"));
  h.TakeLog();
  ASSERT_TRUE(h.Click("OpenChest"));  // would search 0..5 for ever
  EXPECT_EQ(h.store().GetInt("balance"), 70);
  EXPECT_EQ(h.store().GetString("avSkins"), "11111100000");
  EXPECT_TRUE(h.TakeLog().empty());
  EXPECT_FALSE(h.Active("chests0"));
  EXPECT_FALSE(h.Active("UIElement2"));
  EXPECT_FALSE(h.Active("chestGO0"));
  EXPECT_TRUE(h.Active("chests1"));
  EXPECT_FALSE(h.Active("textReplacement"));
  EXPECT_TRUE(NavigationScript::navScript->gameObject()->activeSelf());
}

TEST(ChestPurchase, TheLastChestEmptiedShowsTheReplacement) {
  ShopHarness h;
  ShopAt(h, "11111011111", 100, 0);
  EXPECT_FALSE(h.Active("chests1"));
  EXPECT_FALSE(h.Active("chests2"));
  ASSERT_TRUE(h.Click("OpenChest"));
  ASSERT_TRUE(h.Click("ReturnFromChestOpening"));
  ASSERT_TRUE(h.Click("OpenPopUp0"));
  ASSERT_TRUE(h.Click("OpenChest"));
  EXPECT_EQ(h.store().GetInt("balance"), 70);
  EXPECT_FALSE(h.Active("chests0"));
  EXPECT_TRUE(h.Active("textReplacement"));
}

TEST(ChestPurchase, AChestKindTheShopDoesNotSellBuysNothing) {
  ShopHarness h;
  h.AddNavigationBar();
  ShopAt(h, "10000000000", 1000, 5);
  ASSERT_TRUE(h.Click("OpenChest"));
  EXPECT_TRUE(h.TakeLog().empty());
  EXPECT_EQ(h.store().GetInt("balance"), 1000);
  EXPECT_EQ(h.store().GetString("avSkins"), "10000000000");
  for (const char* display : {"chestGO0", "chestGO1", "chestGO2"}) EXPECT_FALSE(h.Active(display)) << display;
  EXPECT_TRUE(h.Active("UIElement"));
  EXPECT_TRUE(NavigationScript::navScript->gameObject()->activeSelf());
  EXPECT_FALSE(ChestOf(h).skinPreview);
}

// Every time a display is shown: the chest sound, the closed chest shaking with the prize not yet
// there, then the lid open, a white flash and the prize popping up, and at last the prize whole.
TEST(ChestOpening, TheBuildUpAndTheBurstPlayEveryTimeADisplayIsShown) {
  ShopHarness h;
  ShopAt(h, "10000000000", 100, 0);
  GameObject& display = *h.Find("chestGO0");
  auto* flash = display.child(1)->GetComponent<Image>();
  GameObject& holder = *display.child(3);
  const Image& lid = *h.Get<Image>("Lid");
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    h.sounds.clear();
    ASSERT_TRUE(h.Click("OpenChest"));
    h.Step();
    EXPECT_EQ(std::count(h.sounds.begin(), h.sounds.end(), "chest"), 1);
    EXPECT_EQ(lid.sprite, "chestSilver");  // closed, shaking
    EXPECT_EQ(flash->color.a, 0);
    EXPECT_EQ(holder.transform().localScale().x, 0);  // the prize not shown yet
    h.Wait(ChestBurst::kBuildUp);
    EXPECT_EQ(lid.sprite, "chestSilverOpen");
    EXPECT_GT(flash->color.a, 0.6f);                     // a white flash ...
    EXPECT_GT(holder.transform().localScale().x, 0);
    EXPECT_LT(holder.transform().localScale().x, 0.6f);  // ... and the prize still small
    h.Wait(1);
    EXPECT_EQ(flash->color.a, 0);
    EXPECT_NEAR(holder.transform().localScale().x, 1, 1e-6f);
    EXPECT_EQ(std::count(h.sounds.begin(), h.sounds.end(), "chest"), 1);
    ASSERT_TRUE(h.Click("ReturnFromChestOpening"));
    h.Wait(0.5);
    ASSERT_TRUE(h.Click("OpenPopUp0"));
  }
}
