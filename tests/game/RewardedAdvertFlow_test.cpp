// The rewarded advert across the menu and the shop. A player who leaves the menu for the shop
// before the advertising service has said it is ready must still be offered the advert later:
// the menu's AdsManager is removed with the menu before the service answers, so the answer has to
// reach the AdsManager made on the next visit, or the shop's "watch an advert" control would stay
// off for the whole run.
#include <gtest/gtest.h>

#include "FlowHarness.h"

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

}  // namespace
