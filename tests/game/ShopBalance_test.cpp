// The coin balance: every change through the shop's one operation is saved, logged and shown,
// with or without a shop screen, and a change past the 32-bit range stops at the limit.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Scripts/ShopSystem.h"
#include "platform/objects/Engine.h"
#include "scenes/GameScenes.h"

using namespace platform;

namespace {

struct BalanceCase {
  const char* name;
  bool stored;  // false: no "balance" key yet
  int before;
  int change;
  int after;
};

class ShopBalance : public ::testing::TestWithParam<BalanceCase> {
 protected:
  void SetUp() override {
    ResetGameStatics();
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.OpenScene("Empty");
  }
  void TearDown() override { ResetGameStatics(); }
  Engine engine;
};

}  // namespace

TEST_P(ShopBalance, StoresTheSumAndLogsItWithNoShopScreen) {
  const BalanceCase& c = GetParam();
  if (c.stored) engine.store().SetInt("balance", c.before);
  engine.log().TakeNew();
  ShopSystem::CalculateBalance(c.change);
  EXPECT_EQ(engine.store().GetInt("balance"), c.after);
  EXPECT_EQ(engine.log().TakeNew(), std::vector<std::string>{std::to_string(c.after)});
}

INSTANTIATE_TEST_SUITE_P(Changes, ShopBalance,
                         ::testing::Values(BalanceCase{"SilverChestSpendsAllThirty", true, 30, -30, 0},
                                           BalanceCase{"AdvertPaysOnAnAbsentKey", false, 0, 10, 10},
                                           BalanceCase{"AcceptsAnyChangeEvenBelowZero", true, 5, -100, -95},
                                           BalanceCase{"StopsAtTheTop", true, INT_MAX - 3, 10, INT_MAX},
                                           BalanceCase{"StopsAtTheBottom", true, INT_MIN + 20, -100,
                                                       INT_MIN}),
                         [](const auto& info) { return std::string(info.param.name); });
