// The navigation bar between the menu, the shop and the skins screen: its focus looks, the
// balance, every tab row of the scene map with its 0.4 s fade, the tab of the screen shown, the
// back key, and the bar that a chest opening hides.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "FlowHarness.h"
#include "Scripts/CoinCounter.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/MainMenuColors.h"
#include "Scripts/ShopSystem.h"

using namespace platform;

namespace {

NavigationScript& Bar() { return *NavigationScript::navScript; }

int NavigationBars(FlowHarness& app) {
  int bars = 0;
  app.engine().ForEachObject([&](GameObject& o) {
    if (o.GetComponent<NavigationScript>()) ++bars;
  });
  return bars;
}

const Color kRest{0.16f, 0.17f, 0.17f, 1};
const Color kFocus{0.23f, 0.25f, 0.3f, 1};

// The looks of the three tabs: which one is focused (0 home, 1 shop, 2 skins).
void ExpectFocus(FlowHarness& app, int focused) {
  struct Tab {
    const char* icon;
    int index;
    const char* rest;
    const char* alt;
  };
  for (const Tab& t : {Tab{"HomeGO", 0, "home", "homeAlt"}, Tab{"ShopGO", 1, "shop", "shopAlt"},
                       Tab{"SkinsGO", 2, "skins", "skinsAlt"}}) {
    SCOPED_TRACE(t.icon);
    GameObject* icon = app.Find(t.icon);
    ASSERT_NE(icon, nullptr);
    const bool on = t.index == focused;
    EXPECT_EQ(icon->GetComponent<Image>()->sprite, on ? t.alt : t.rest);
    EXPECT_EQ(icon->transform().localScale(), on ? glm::vec3(1.2f) : glm::vec3(1));
    EXPECT_EQ(icon->parent()->GetComponent<Image>()->color, on ? kFocus : kRest);
  }
}

// Opens the app and goes to `scene` through the bar, past the arrival fades.
void GoTo(FlowHarness& app, const std::string& scene) {
  app.Open();
  app.Wait(0.5);
  if (scene != "MMenu") {
    ASSERT_TRUE(app.Click(scene == "Shop" ? "OpenShop" : "OpenSkins"));
  }
  app.StepUntilScene(scene);
  app.Wait(0.5);
  ASSERT_EQ(app.scene(), scene);
}

TEST(NavigationBar, FocusShowsTheAltPictureLargerOnTheLighterBackground) {
  FlowHarness app;
  app.Open();
  app.Step(2);
  ExpectFocus(app, 0);
  for (int index : {1, 2, 0, 2}) {
    SCOPED_TRACE(index);
    app.store().SetInt("wasPlaying", 1);
    Bar().ChangeNavFocus(index);
    ExpectFocus(app, index);
    EXPECT_EQ(app.store().GetInt("wasPlaying"), 0);  // every focus change clears it
  }
}

TEST(NavigationBar, ShowsTheSavedBalanceAsAPlainNumber) {
  FlowHarness app;
  app.Open();
  app.Step(2);
  EXPECT_EQ(app.Text("balanceDisplay"), "0");  // absent
  app.engine().log().TakeNew();
  for (auto [saved, shown] :
       {std::pair{0, "0"}, std::pair{45, "45"}, std::pair{-5, "-5"}, std::pair{2147483647, "2147483647"}}) {
    app.store().SetInt("balance", saved);
    Bar().UpdateBalanceDisplay();
    app.Wait(CoinCounter::kSeconds);  // a gain is counted up to
    EXPECT_EQ(app.Text("balanceDisplay"), shown);
  }
  const auto lines = app.engine().log().TakeNew();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Balance update called!"), 4);
}

// A gain is counted up to, with the coin sound once as it starts; a fall is shown at once.
TEST(NavigationBar, CountsTheBalanceUpToAGainAndShowsAFallAtOnce) {
  std::vector<std::string> sounds;
  EngineConfig config;
  config.playSound = [&](const std::string& clip) { sounds.push_back(clip); };
  FlowHarness app(1.0f / 60, config);
  app.store().SetInt("balance", 20);
  app.Open();
  app.Step(2);
  EXPECT_EQ(app.Text("balanceDisplay"), "20");  // the bar's first number, at once
  sounds.clear();
  ShopSystem::CalculateBalance(10);
  std::vector<int> shown;
  for (int frame = 0; frame < 60; ++frame) {
    app.Step();
    shown.push_back(std::stoi(app.Text("balanceDisplay")));
  }
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int n) { return n > 20 && n < 30; }), 5);
  EXPECT_EQ(shown.back(), 30);
  EXPECT_EQ(sounds, std::vector<std::string>{"coin"});
  ShopSystem::CalculateBalance(-30);
  EXPECT_EQ(app.Text("balanceDisplay"), "0");
  // Silent with the sound switched off.
  sounds.clear();
  CubeMovement::sfxOn = false;
  ShopSystem::CalculateBalance(5);
  app.Wait(1);
  EXPECT_EQ(app.Text("balanceDisplay"), "5");
  EXPECT_TRUE(sounds.empty());
}

// --- the tab rows -----------------------------------------------------------------------------

struct TabRow {
  const char* from;
  const char* tab;
  const char* fade;  // the fade group of the screen being left
  float fadeStart, fadeEnd;
  int focus;
  const char* to;
};

void PrintTo(const TabRow& r, std::ostream* os) { *os << r.from << " " << r.tab; }

class TabRows : public ::testing::TestWithParam<TabRow> {};

TEST_P(TabRows, FadeTheScreenLeftFocusTheTargetAndLoadItAfterFourTenths) {
  const TabRow r = GetParam();
  FlowHarness app;
  GoTo(app, r.from);
  const Ref<NavigationScript> bar = NavigationScript::navScript;
  app.store().SetInt("wasPlaying", 1);  // a probe: the focus change writes 0

  ASSERT_TRUE(app.Click(r.tab));
  // The press frame: the fade began at its start value and the target tab is focused.
  ASSERT_TRUE(app.Active(r.fade));
  EXPECT_EQ(app.Alpha(r.fade), r.fadeStart);
  ExpectFocus(app, r.focus);
  EXPECT_EQ(app.store().GetInt("wasPlaying"), 0);

  int frames = 0;
  float last = r.fadeStart;
  while (app.scene() == r.from && frames < 100) {
    ASSERT_TRUE(app.Find(r.fade));
    last = app.Alpha(r.fade);
    app.Step();
    ++frames;
  }
  EXPECT_EQ(app.scene(), r.to);
  EXPECT_EQ(frames, 24);  // the first frame 0.4 s after the press, at 60 frames a second
  // The fade had all but finished, one frame short, as the scene was replaced.
  EXPECT_NEAR(last, r.fadeEnd, 1.5f * app.dt() / 0.4f);
  EXPECT_NE(last, r.fadeEnd);

  // The bar came along: the same one, still focused on the target, nothing new made.
  EXPECT_TRUE(bar);
  EXPECT_EQ(NavigationScript::navScript, bar);
  app.Step();
  EXPECT_EQ(NavigationBars(app), 1);
  ExpectFocus(app, r.focus);
  app.Wait(1);
  EXPECT_EQ(app.scene(), r.to);
}

INSTANTIATE_TEST_SUITE_P(NavigationBar, TabRows,
                         ::testing::Values(TabRow{"MMenu", "OpenShop", "backgroundImage", 0, 1, 1, "Shop"},
                                           TabRow{"MMenu", "OpenSkins", "backgroundImage", 0, 1, 2, "Skins"},
                                           TabRow{"Shop", "StartPlaying", "ShopLayout", 1, 0, 0, "MMenu"},
                                           TabRow{"Shop", "OpenSkins", "ShopLayout", 1, 0, 2, "Skins"},
                                           TabRow{"Skins", "StartPlaying", "secondCanv", 0, 1, 0, "MMenu"},
                                           TabRow{"Skins", "OpenShop", "secondCanv", 0, 1, 1, "Shop"}),
                         [](const auto& info) {
                           return std::string(info.param.from) + "_" + info.param.tab;
                         });

TEST(NavigationBar, BackInTheMenuFromAScreenTheCoverFadesOutAndTheBarStays) {
  for (const char* from : {"Shop", "Skins"}) {
    SCOPED_TRACE(from);
    FlowHarness app;
    GoTo(app, from);
    const Ref<NavigationScript> bar = NavigationScript::navScript;
    ASSERT_TRUE(app.Click("StartPlaying"));
    app.StepUntilScene("MMenu");  // first drawn as its start-ups leave it: the cover opaque
    EXPECT_EQ(NavigationScript::navScript, bar);
    EXPECT_EQ(NavigationBars(app), 1);
    ASSERT_TRUE(app.Active("backgroundImage"));
    EXPECT_EQ(app.Alpha("backgroundImage"), 1);
    EXPECT_EQ(app.Alpha("mainCanv"), 1);
    EXPECT_EQ(app.Alpha("navbarCanv"), 1);
    ExpectFocus(app, 0);
    app.Wait(0.45);
    EXPECT_FALSE(app.Active("backgroundImage"));
  }
}

TEST(NavigationBar, TheTabOfTheScreenShownDoesNothing) {
  for (auto [scene, tab, focus] : {std::tuple{"MMenu", "StartPlaying", 0}, std::tuple{"Shop", "OpenShop", 1},
                                   std::tuple{"Skins", "OpenSkins", 2}}) {
    SCOPED_TRACE(scene);
    FlowHarness app;
    GoTo(app, scene);
    const bool coverShown = app.Active("backgroundImage");
    const float shopLayout = app.Find("ShopLayout") ? app.Alpha("ShopLayout") : -1;
    app.store().SetInt("wasPlaying", 1);
    ASSERT_TRUE(app.Click(tab));
    app.Wait(1);
    EXPECT_EQ(app.scene(), scene);
    ExpectFocus(app, focus);
    EXPECT_EQ(app.store().GetInt("wasPlaying"), 1);
    EXPECT_EQ(app.Active("backgroundImage"), coverShown);
    if (app.Find("ShopLayout")) {
      EXPECT_EQ(app.Alpha("ShopLayout"), shopLayout);
    }
  }
}

TEST(NavigationBar, TheBackKeyReturnsToTheMenuAtOnceAndLeavesTheFocusAlone) {
  for (auto [scene, focus] : {std::pair{"Shop", 1}, std::pair{"Skins", 2}}) {
    SCOPED_TRACE(scene);
    FlowHarness app;
    GoTo(app, scene);
    const Ref<NavigationScript> bar = NavigationScript::navScript;
    app.SetBack(true);
    app.Step();
    EXPECT_EQ(app.scene(), "MMenu");  // an immediate load: the next frame is the menu's
    app.SetBack(false);
    app.Step(2);
    EXPECT_EQ(NavigationScript::navScript, bar);
    ExpectFocus(app, focus);
    EXPECT_EQ(app.store().GetInt("wasPlaying"), 0);
    EXPECT_TRUE(app.Active("backgroundImage"));  // the cover fade of an arrival from a screen
  }
}

TEST(NavigationBar, AHiddenBarCountsAsNoneAndStaysHidden) {
  FlowHarness app;
  GoTo(app, "Shop");
  const Ref<NavigationScript> hidden = NavigationScript::navScript;
  hidden->UpdateNavBar(false);  // as while a chest is being opened
  app.SetBack(true);
  app.Step();
  app.SetBack(false);
  ASSERT_EQ(app.scene(), "MMenu");
  app.Step(2);
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
  ASSERT_TRUE(NavigationScript::navScript);
  EXPECT_NE(NavigationScript::navScript, hidden);
  EXPECT_EQ(NavigationBars(app), 2);
  ExpectFocus(app, 0);  // the new bar's, found first as the active one

  // Playing removes only the bar in use (once the menu's cover is gone, so a finger reaches play).
  app.Wait(0.5);
  ASSERT_TRUE(app.Click("playBtn"));
  app.StepUntilScene("SampleScene");
  EXPECT_TRUE(hidden);
  EXPECT_EQ(NavigationBars(app), 1);
  hidden->UpdateNavBar(true);
  EXPECT_TRUE(hidden->gameObject()->activeInHierarchy());
}

TEST(NavigationBar, OncePlayIsPressedTheTabsDoNothing) {
  // Otherwise a tab pressed during the second before the game would leave for the shop with the
  // bar faded to nothing and the menu's colours frozen for good.
  FlowHarness app;
  app.Open();
  app.Wait(0.5);
  ASSERT_TRUE(app.Click("playBtn"));
  app.Wait(0.2);
  const double pressed = app.time() - 0.2;
  for (const char* tab : {"OpenShop", "OpenSkins"}) {
    app.Click(tab);
    ExpectFocus(app, 0);
    EXPECT_EQ(app.store().GetInt("wasPlaying"), 1);
    EXPECT_FALSE(app.Active("backgroundImage"));  // no fade of the menu began
  }
  app.StepUntilScene("SampleScene");
  EXPECT_NEAR(app.time() - pressed, 1, 1.5 * app.dt());
  app.Wait(1);
  EXPECT_EQ(app.scene(), "SampleScene");
}

// Play pressed while a tab leaves the menu: the tab's screen replaces the menu within 0.4 s, so a
// leave for the game begun then would be cut off with the bar faded out and its tabs locked for
// the rest of the run. Play does nothing then; the next screen's bar works, and so does every bar
// after it.
TEST(NavigationBar, PlayAfterATabDoesNothingAndEveryBarAfterItWorks) {
  FlowHarness app;
  app.Open();
  app.Wait(0.5);
  ASSERT_TRUE(app.Click("OpenSkins"));
  app.Step(5);
  app.Click("playBtn");  // may be refused outright; either way it must not start the leave
  app.StepUntilScene("Skins");
  app.Wait(1.2);
  ASSERT_EQ(app.scene(), "Skins");
  EXPECT_EQ(app.store().GetInt("wasPlaying"), 0);
  EXPECT_GT(app.Alpha("navbarCanv"), 0.99f);
  ExpectFocus(app, 2);
  for (auto [tab, scene, focus] :
       {std::tuple{"StartPlaying", "MMenu", 0}, std::tuple{"OpenShop", "Shop", 1},
        std::tuple{"OpenSkins", "Skins", 2}, std::tuple{"StartPlaying", "MMenu", 0}}) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(app.ClickInto(tab, scene));
    app.Wait(0.5);
    ExpectFocus(app, focus);
    EXPECT_GT(app.Alpha("navbarCanv"), 0.99f);
  }
  EXPECT_FALSE(MainMenuColors::stop);
  // And play still leaves for the game from a menu reached that way.
  ASSERT_TRUE(app.Click("playBtn"));
  app.StepUntilScene("SampleScene");
  EXPECT_EQ(app.scene(), "SampleScene");
}

// A tab pressed while another tab's sequence is under way, in the same frame (two fingers lifted
// together) or a moment later, would load a second screen over the first, with the focus on the
// last tab pressed. The first tab pressed decides; the screen it opens stays, and its bar works.
struct TabsTogetherCase {
  const char* name;
  const char* from;
  std::vector<std::vector<std::string>> taps;  // each a set of fingers lifted together
  const char* to;
  int focus;
};
void PrintTo(const TabsTogetherCase& c, std::ostream* os) { *os << c.name; }

class TabsTogether : public ::testing::TestWithParam<TabsTogetherCase> {};

TEST_P(TabsTogether, TheFirstTabPressedDecides) {
  const TabsTogetherCase& c = GetParam();
  FlowHarness app;
  GoTo(app, c.from);
  for (const auto& fingers : c.taps) app.TapTogether(fingers);
  app.Wait(1);
  EXPECT_EQ(app.scene(), c.to);
  ExpectFocus(app, c.focus);
  EXPECT_GT(app.Alpha("navbarCanv"), 0.99f);
  // The bar of that screen still takes the player on.
  const bool toMenu = std::string(c.to) == "MMenu";
  ASSERT_TRUE(app.ClickInto(toMenu ? "OpenShop" : "StartPlaying", toMenu ? "Shop" : "MMenu"));
}

INSTANTIATE_TEST_SUITE_P(
    Fingers, TabsTogether,
    ::testing::Values(
        TabsTogetherCase{"TwoTabsTogether", "MMenu", {{"OpenShop", "OpenSkins"}}, "Shop", 1},
        TabsTogetherCase{"ASecondTabAMomentLater", "MMenu", {{"OpenSkins"}, {"OpenShop"}}, "Skins", 2},
        TabsTogetherCase{"HomeAndSkinsFromTheShop", "Shop", {{"StartPlaying", "OpenSkins"}}, "MMenu", 0},
        TabsTogetherCase{"ATabThenPlay", "MMenu", {{"OpenShop", "playBtn"}}, "Shop", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
