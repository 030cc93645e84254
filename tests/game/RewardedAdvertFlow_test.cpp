// The rewarded advert across the menu and the shop. A player who leaves the menu for the shop
// before the advertising service has said it is ready must still be offered the advert later:
// the menu's AdsManager is removed with the menu before the service answers, so the answer has to
// reach the AdsManager made on the next visit, or the shop's "watch an advert" control would stay
// off for the whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FlowHarness.h"
#include "platform/media/LocalAdService.h"

namespace {

TEST(RewardedAdvertFlow, IsOfferedInTheShopAfterLeavingTheMenuBeforeTheServiceWasReady) {
  FlowHarness app;
  app.Open();
  app.Step(2);
  // A quick tap on the shop tab: the shop replaces the menu 0.4 s later, before the local
  // service reports itself ready (0.5 s after it was asked).
  ASSERT_TRUE(app.ClickInto("OpenShop", "Shop"));
  app.Wait(2);

  // Back to the menu, stay a while, and into the shop again.
  ASSERT_TRUE(app.ClickInto("StartPlaying", "MMenu"));
  app.Wait(3);
  ASSERT_TRUE(app.ClickInto("OpenShop", "Shop"));
  app.Wait(3);

  ASSERT_TRUE(app.Active("_showAdButton"));
  EXPECT_TRUE(app.Interactable("_showAdButton"));
}

// The same visits made after waiting in the menu.
TEST(RewardedAdvertFlow, IsOfferedInTheShopAfterWaitingInTheMenu) {
  FlowHarness app;
  app.Open();
  app.Wait(2);
  ASSERT_TRUE(app.ClickInto("OpenShop", "Shop"));
  app.Wait(3);
  ASSERT_TRUE(app.Active("_showAdButton"));
  EXPECT_TRUE(app.Interactable("_showAdButton"));
}

// The advert control tapped just after a tab: the tab's screen replaces the shop while the advert
// plays, and the advert watched to the end still pays its 10 coins there.
TEST(RewardedAdvertFlow, WatchedToTheEndPaysWhateverScreenShowsWhenItEnds) {
  FlowHarness app;
  app.store().SetInt("balance", 5);
  app.Open();
  app.Wait(2);
  ASSERT_TRUE(app.ClickInto("OpenShop", "Shop"));
  app.Wait(2);
  ASSERT_TRUE(app.Get<platform::Button>("_showAdButton").IsUsable());
  app.Tap("OpenSkins");
  app.Tap("_showAdButton");
  app.Wait(1);
  ASSERT_EQ(app.scene(), "Skins");
  ASSERT_TRUE(app.Active("AdOverlay"));
  app.engine().log().TakeNew();
  app.Wait(platform::LocalAdService::kAdvertSeconds);
  app.Tap("AdClose");
  app.Wait(1);
  const std::vector<std::string> log = app.engine().log().TakeNew();
  EXPECT_NE(std::find(log.begin(), log.end(), "Rewarded Ad Completed"), log.end());
  EXPECT_EQ(app.store().GetInt("balance"), 15);
  EXPECT_EQ(app.Text("balanceDisplay"), "15");
  EXPECT_FALSE(app.Active("AdOverlay"));
}

}  // namespace
