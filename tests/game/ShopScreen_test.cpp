// The shop screen: which chests it offers, its fade-in, the balance key it creates, the chest
// pop-up, and the back key of the shop and skins screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/PopUpScript.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/ShopHarness.h"

using namespace platform;

namespace {

struct ShelfCase {
  const char* name;
  const char* avSkins;  // nullptr: no key at all
  bool silver, gold, diamond, replacement;
};

class ShopShelf : public ::testing::TestWithParam<ShelfCase> {};

}  // namespace

// Which chests are offered, and where: the offered cards stand a third of the shelf apart, silver
// over gold over diamond, the group centred on the shelf, so a chest sold out leaves no hole.
TEST_P(ShopShelf, OffersEveryChestWithAnUnownedSkinLeft) {
  const ShelfCase& c = GetParam();
  ShopHarness h;
  if (c.avSkins) h.store().SetString("avSkins", c.avSkins);
  h.Open("Shop");
  EXPECT_EQ(h.Active("chests0"), c.silver);
  EXPECT_EQ(h.Active("chests1"), c.gold);
  EXPECT_EQ(h.Active("chests2"), c.diamond);
  EXPECT_EQ(h.Active("textReplacement"), c.replacement);

  h.Step();
  const PixelRect shelf = h.Get<RectTransform>("Shelf")->screenRect();
  std::vector<float> middles;
  for (const char* card : {"chests0", "chests1", "chests2"})
    if (h.Active(card)) {
      const PixelRect r = h.Get<RectTransform>(card)->screenRect();
      middles.push_back(r.y + r.height / 2);
    }
  if (middles.empty()) return;
  for (std::size_t i = 1; i < middles.size(); ++i)
    EXPECT_NEAR(middles[i - 1] - middles[i], shelf.height / 3, 0.5f) << "card " << i;
  EXPECT_NEAR((middles.front() + middles.back()) / 2, shelf.y + shelf.height / 2, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Ownership, ShopShelf,
    ::testing::Values(
        // Skin 0 is owned, but skins 1 to 5 still make the silver chest worth buying.
        ShelfCase{"DefaultString", "10000000000", true, true, true, false},
        ShelfCase{"CommonsOwned", "11111100000", false, true, true, false},
        ShelfCase{"RaresOwned", "10000011100", true, false, true, false},
        ShelfCase{"OnlyEpicsLeft", "11111111100", false, false, true, false},
        ShelfCase{"AllOwned", "11111111111", false, false, false, true},
        // A damaged store: a short string reads as unowned past its end, never out of bounds.
        ShelfCase{"ShortStringPadsWithUnowned", "111111", false, true, true, false},
        ShelfCase{"NoStringAtAll", nullptr, true, true, true, false},
        // Characters past the eleventh stand for no skin.
        ShelfCase{"LongStringExtraIgnored", "111111111110000", false, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShopStart, CreatesTheBalanceKeyOnlyWhenAbsent) {
  {
    ShopHarness h;
    h.Open("Shop");
    ASSERT_TRUE(h.store().HasKey("balance"));
    EXPECT_EQ(h.store().GetInt("balance"), 0);
  }
  ShopHarness h;
  h.store().SetInt("balance", 45);
  h.Open("Shop");
  EXPECT_EQ(h.store().GetInt("balance"), 45);
}

TEST(ShopStart, LayoutFadesInFromClearAndStopsJustShortOfOpaque) {
  ShopHarness h;
  h.Open("Shop");
  auto* layout = h.Get<CanvasGroup>("ShopLayout");
  ASSERT_NE(layout, nullptr);
  EXPECT_FLOAT_EQ(layout->alpha, 0);  // written in the frame the fade starts
  h.Step();
  EXPECT_NEAR(layout->alpha, (1.0f / 60) / 0.4f, 1e-5f);
  h.Wait(1);
  EXPECT_LT(layout->alpha, 1.0f);
  EXPECT_GT(layout->alpha, 1.0f - 2 * (1.0f / 60) / 0.4f);
}

TEST(ScreenFades, RunOnTheBarTheyEndQuietlyOnceTheirScreenIsGone) {
  // The bar fades the screen it leaves while the next one loads, on its own runner; the fade
  // must not touch the old screen once it is gone.
  for (const char* screen : {"Shop", "Skins"}) {
    ShopHarness h;
    h.Open(screen);
    GameObject* runner = h.engine().CreateObject("Runner");
    h.engine().DontDestroyOnLoad(runner);
    auto* host = runner->AddComponent<Component>();
    CanvasGroup* faded = nullptr;
    if (std::string(screen) == "Shop") {
      ASSERT_TRUE(ShopSystem::shopSystem);
      host->StartCoroutine(ShopSystem::shopSystem->FadeShopLayout(1, 0));
      faded = h.Get<CanvasGroup>("ShopLayout");
    } else {
      ASSERT_TRUE(SkinsManagement::instance);
      host->StartCoroutine(SkinsManagement::instance->FadeBG(0, 1));
      faded = h.Get<CanvasGroup>("secondCanv");
    }
    EXPECT_FLOAT_EQ(faded->alpha, std::string(screen) == "Shop" ? 1 : 0) << screen;
    h.Step(3);
    EXPECT_GT(faded->alpha, 0.05f) << screen;
    EXPECT_LT(faded->alpha, 0.95f) << screen;
    h.Load("MMenu");
    h.Wait(0.5);
    EXPECT_FALSE(ShopSystem::shopSystem);
    EXPECT_FALSE(SkinsManagement::instance);
    EXPECT_EQ(h.scene(), "MMenu");
  }
}

TEST(BackKey, OnTheShopOrTheSkinsScreenLoadsTheMenuInTheFirstFrameItIsDown) {
  for (const char* screen : {"Shop", "Skins"}) {
    ShopHarness h;
    h.Open(screen);
    h.Step(3);
    h.HoldBack(true);
    h.Step();
    EXPECT_EQ(h.scene(), "MMenu") << screen;
  }
}

namespace {

struct PopUpCase {
  const char* name;
  int id;
  const char* title;
  const char* possibilities;
  const char* price;
  const char* picture;
};

class ShopPopUp : public ::testing::TestWithParam<PopUpCase> {};

}  // namespace

TEST_P(ShopPopUp, DescribesTheChestAndRecordsItsKind) {
  const PopUpCase& c = GetParam();
  ShopHarness h;
  h.Open("Shop");
  EXPECT_FALSE(h.Active("UIElement2"));  // hidden before its first frame
  h.engine().Find("UIElement2")->GetComponent<PopUpScript>()->OpenPopUp(c.id);
  EXPECT_TRUE(h.Active("UIElement2"));
  EXPECT_EQ(h.TextOf("title"), c.title);
  EXPECT_EQ(h.TextOf("possibilities"), c.possibilities);
  EXPECT_EQ(h.TextOf("price"), c.price);
  EXPECT_EQ(h.Get<Image>("Box")->sprite, c.picture);
  EXPECT_EQ(Chest::chestIndex, c.id);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShopPopUp,
    ::testing::Values(PopUpCase{"Silver", 0, "Silver Chest", "Common Skin", "30", "chestSilver"},
                      PopUpCase{"Gold", 1, "Gold Chest", "Rare Skin", "50", "chestGold"},
                      PopUpCase{"Diamond", 2, "Diamond Chest", "Epic Skin", "100", "chestDiamond"},
                      PopUpCase{"Five", 5, "unavailable", "unavailable", "69", ""},
                      PopUpCase{"Negative", -1, "unavailable", "unavailable", "69", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Tests and tools find the shop's objects by the names of the fields that refer to them.
TEST(ShopPopUp, CarriesTheNameOfTheChestsFieldThatRefersToIt) {
  ShopHarness h;
  h.Open("Shop");
  const Chest& chest = *h.Find("ShopSystem")->GetComponent<Chest>();
  ASSERT_TRUE(chest.UIElement2);
  EXPECT_EQ(chest.UIElement2->name, "UIElement2");
  EXPECT_EQ(h.engine().Find("UIElement2"), chest.UIElement2.get());
  EXPECT_NE(chest.UIElement2->GetComponent<PopUpScript>(), nullptr);
  ASSERT_TRUE(chest.UIElement);
  EXPECT_EQ(chest.UIElement->name, "UIElement");
}

TEST(ShopPopUp, ChestControlsOpenItAndTheCloseControlHidesIt) {
  ShopHarness h;
  h.Open("Shop");
  ASSERT_TRUE(h.Click("OpenPopUp2"));
  EXPECT_TRUE(h.Active("UIElement2"));
  EXPECT_EQ(h.TextOf("title"), "Diamond Chest");
  EXPECT_EQ(Chest::chestIndex, 2);
  ASSERT_TRUE(h.Click("ClosePopUp"));
  EXPECT_FALSE(h.Active("UIElement2"));
  EXPECT_EQ(Chest::chestIndex, 2);  // only the pop-up writes it
}
