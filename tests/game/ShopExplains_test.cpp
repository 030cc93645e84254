// The economy explains itself: what the shop says of prices out of reach and of the advert, and
// what the skins screen says of the collection.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Scripts/AdvertOffer.h"
#include "Scripts/RewardedAds.h"
#include "Scripts/ShopPrices.h"
#include "Scripts/SkinsTally.h"
#include "platform/media/LocalAdService.h"
#include "scenes/ShopLook.h"
#include "tests/game/ShopHarness.h"

using namespace platform;

TEST(ShopPrices, TheShortfallIsThePriceLessTheBalanceAndNothingOnceItIsEnough) {
  struct Case {
    int balance;
    int price;
    const char* line;
  };
  const Case cases[] = {
      {0, 30, "You need 30 more coins"},
      {0, 100, "You need 100 more coins"},
      {29, 30, "You need 1 more coin"},
      {29, 50, "You need 21 more coins"},
      {49, 50, "You need 1 more coin"},
      {49, 100, "You need 51 more coins"},
      {99, 100, "You need 1 more coin"},
      {99, 50, ""},
      {100, 100, ""},
      {100, 30, ""},
      // A balance from outside the game, at the far end of the integers.
      {INT_MIN, 100, "You need 2147483748 more coins"},
      {INT_MAX, 100, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShopPrices::ShortfallLine(c.balance, c.price), c.line) << c.balance << " for " << c.price;
}

namespace {

// The shop with the local advertising service up, as the menu leaves it.
struct ExplainingShop : ShopHarness {
  explicit ExplainingShop(int balance) {
    store().SetInt("balance", balance);
    Advertisement::Initialize("1234567", true, nullptr);
    RewardedAds::isInitialized = true;
    Open("Shop");
  }
  Text* CardPrice(int kind) {
    return Find("OpenPopUp" + std::to_string(kind))
        ->FindChild("Price")
        ->FindChild("Amount")
        ->GetComponent<Text>();
  }
  Color BuyFace() { return Get<Image>("OpenChest")->color; }
};

}  // namespace

TEST(ShopPrices, APopUpOutOfReachSaysWhatIsMissingAndOffersTheAdvertThatPaysIt) {
  ExplainingShop shop(40);
  shop.Step();
  EXPECT_EQ(shop.CardPrice(0)->color, ShopPrices::kAffordable);
  EXPECT_EQ(shop.CardPrice(1)->color, ShopPrices::kShort);
  EXPECT_EQ(shop.CardPrice(2)->color, ShopPrices::kShort);
  EXPECT_EQ(shop.TextOf("Offer"), "Finding an advert...");

  ASSERT_TRUE(shop.Click("OpenPopUp1"));
  shop.Step();
  EXPECT_EQ(shop.TextOf("shortfall"), "You need 10 more coins");
  EXPECT_EQ(shop.Get<Text>("price")->color, ShopPrices::kShort);
  EXPECT_EQ(shop.BuyFace(), shoplook::kShortOfCoins);
  EXPECT_FALSE(shop.Active("ShowAd"));  // no advert loaded yet

  shop.Wait(1);
  EXPECT_EQ(shop.TextOf("Offer"), "Watch an advert");
  ASSERT_TRUE(shop.Active("ShowAd"));
  // Pressing it anyway buys nothing, as before: the purchase refuses on its own.
  ASSERT_TRUE(shop.Click("OpenChest"));
  EXPECT_TRUE(ShopHarness::Contains(shop.TakeLog(), "Insufficient Funds!"));
  EXPECT_EQ(shop.store().GetInt("balance"), 40);

  ASSERT_TRUE(shop.Click("ShowAd"));
  shop.Wait(0.5);
  auto& ads = shop.engine().System<LocalAdService>();
  ASSERT_TRUE(ads.IsShowing());
  EXPECT_EQ(shop.TextOf("Offer"), "Another advert the next\ntime you open the shop");
  shop.Wait(LocalAdService::kAdvertSeconds);
  ASSERT_TRUE(shop.Click("AdClose"));
  shop.Step(2);
  EXPECT_EQ(shop.store().GetInt("balance"), 50);
  // Enough now: nothing missing, the purchase bright, the price as any other.
  EXPECT_EQ(shop.TextOf("shortfall"), "");
  EXPECT_EQ(shop.BuyFace(), shoplook::kGo);
  EXPECT_FALSE(shop.Active("ShowAd"));
  EXPECT_EQ(shop.CardPrice(1)->color, ShopPrices::kAffordable);
}

TEST(AdvertOffer, AShopOpenedBeforeTheServiceIsReadySaysToComeBack) {
  ShopHarness shop;
  shop.Open("Shop");
  shop.Wait(1);
  EXPECT_EQ(shop.TextOf("Offer"), "No advert now: try again the\nnext time you open the shop");
}

TEST(SkinsTally, CountsTheElevenSkinsAsTheSavedStringOwnsThem) {
  struct Case {
    const char* avSkins;
    int owned;
    const char* count;
    const char* note;
  };
  const Case cases[] = {
      {"10000000000", 1, "1 of 11 skins owned", "Chests in the shop grant the others"},
      {"10010001000", 3, "3 of 11 skins owned: swipe to browse", "Chests in the shop grant the others"},
      {"11111111111", 11, "All 11 skins owned: swipe to browse", ""},
      // Damaged strings: skin 0 is always owned, nothing past the eleventh counts.
      {"", 1, "1 of 11 skins owned", "Chests in the shop grant the others"},
      {"0000000000011111", 1, "1 of 11 skins owned", "Chests in the shop grant the others"},
      {"1x1", 3, "3 of 11 skins owned: swipe to browse", "Chests in the shop grant the others"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.avSkins);
    EXPECT_EQ(SkinsTally::OwnedSkins(c.avSkins), c.owned);
    ShopHarness screen;
    screen.store().SetString("avSkins", c.avSkins);
    screen.Open("Skins");
    EXPECT_EQ(screen.TextOf("Subheading"), c.count);
    EXPECT_EQ(screen.TextOf("SkinsNote"), c.note);
  }
}
