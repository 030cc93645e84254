// Every change of scene, frame by frame: the new scene is first drawn at the end of the frame of
// the swap, and by then its start-ups (and those of what they create, such as the menu's bar)
// have run, so its first picture is the first picture of its opening. And the bar is ready in the
// menu's first frame: a tap in the frame after the swap finds it started.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <typeinfo>

#include "FlowHarness.h"
#include "Scripts/CameraManagement.h"
#include "Scripts/MainMenuColors.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

// No active, enabled component of the loaded scenes still waits for its start-up.
void ExpectEverythingStarted(FlowHarness& app) {
  int waiting = 0;
  std::string first;
  app.engine().ForEachObject([&](GameObject& o) {
    for (const auto& c : o.components()) {
      const Component& component = *c;
      if (component.isActiveAndEnabled() && !component.started() && ++waiting == 1)
        first = o.Path() + " (" + typeid(component).name() + ")";
    }
  });
  EXPECT_EQ(waiting, 0) << "components waiting for their start-up, the first " << first;
}

void ExpectFocused(FlowHarness& app, const char* focusedIcon) {
  for (const char* icon : {"HomeGO", "ShopGO", "SkinsGO"}) {
    const std::string sprite = app.Get<Image>(icon).sprite;
    EXPECT_EQ(sprite.size() > 3 && sprite.substr(sprite.size() - 3) == "Alt", std::string(icon) == focusedIcon)
        << icon << " shows " << sprite;
  }
}

// From the menu into the game and out again through the pause menu; stops in the frame of the
// swap back into the menu. The level is 3, so that the pause control shows.
void PlayAndLeave(FlowHarness& app) {
  ASSERT_TRUE(app.Click("playBtn"));
  ASSERT_EQ(app.StepUntilScene("SampleScene"), 60);
  app.Wait(1.5);
  ASSERT_TRUE(app.Click("pauseButton"));
  app.Wait(0.5);
  ASSERT_TRUE(app.Click("/Canvas/pauseMenu/pauseMenuCircle/LeaveToMainMenu"));
  app.StepUntilScene("MMenu");
  ASSERT_EQ(app.scene(), "MMenu");
}

struct Change {
  const char* name;
  const char* from;  // reached through the bar from the menu and left to settle
  std::function<void(FlowHarness&)> leave;  // runs frames up to the one that swapped scenes
  const char* to;
  std::function<void(FlowHarness&)> firstPicture;  // what that frame shows
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

void Tab(FlowHarness& app, const char* tab, const char* to) { ASSERT_TRUE(app.ClickInto(tab, to)); }

class SceneChanges : public ::testing::TestWithParam<Change> {};

TEST_P(SceneChanges, AreFirstDrawnAsTheNewScenesStartUpsLeaveIt) {
  const Change& c = GetParam();
  FlowHarness app;
  app.store().SetInt("currentLevel", 3);
  app.store().SetInt("balance", 12);
  app.Open();
  app.Wait(0.5);
  if (std::string(c.from) != "MMenu") Tab(app, c.from == std::string("Shop") ? "OpenShop" : "OpenSkins", c.from);
  app.Wait(0.5);
  c.leave(app);
  ASSERT_EQ(app.scene(), c.to);
  ExpectEverythingStarted(app);
  c.firstPicture(app);
}

void MenuAsItOpens(FlowHarness& app) {
  // The saved level with its preview at the origin and the arrows by their rules (the right one
  // off at the highest level unlocked); the bar on the home tab with the saved balance.
  EXPECT_EQ(app.Text("levelDisplay"), "Level: 4");
  ASSERT_TRUE(MainMenu::instance && MainMenu::instance->levelPreview);
  EXPECT_EQ(MainMenu::instance->levelPreview->transform().position(), glm::vec3(0));
  EXPECT_TRUE(app.Interactable("leftArr"));
  EXPECT_FALSE(app.Interactable("rightArr"));
  ExpectFocused(app, "HomeGO");
  EXPECT_EQ(app.Text("balanceDisplay"), "12");
  EXPECT_EQ(app.store().GetInt("wasPlaying"), 0);
}

void MenuBehindItsCover(FlowHarness& app) {
  MenuAsItOpens(app);
  EXPECT_TRUE(app.Active("backgroundImage"));
  EXPECT_EQ(app.Alpha("backgroundImage"), 1);
  // The cover in the menu's drifting background colour, as the colours' start left them.
  const MainMenuColors* colours = app.engine().FindObjectOfType<MainMenuColors>();
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(app.Get<Image>("backgroundImage").color, colours->currentFogColor);
  EXPECT_EQ(app.MainCamera().backgroundColor, colours->currentFogColor);
}

INSTANTIATE_TEST_SUITE_P(
    All, SceneChanges,
    ::testing::Values(
        Change{"MenuToGame", "MMenu",
               [](FlowHarness& app) {
                 ASSERT_TRUE(app.Click("playBtn"));
                 app.StepUntilScene("SampleScene");
               },
               "SampleScene",
               [](FlowHarness& app) {
                 // Behind the cover in the colour the menu had when play was pressed, not black.
                 const Color menu = CameraManagement::bgColor;
                 ASSERT_TRUE(app.Active("coverImg"));
                 EXPECT_EQ(app.Get<Image>("coverImg").color, (Color{menu.r, menu.g, menu.b, 1}));
                 EXPECT_NE(app.engine().FindWithTag("player"), nullptr);
               }},
        Change{"GameToMenu", "MMenu", PlayAndLeave, "MMenu",
               [](FlowHarness& app) {
                 // The way back from the game: wide open, the interface and the bar still clear.
                 MenuAsItOpens(app);
                 EXPECT_FALSE(MainMenuColors::stop);
                 EXPECT_EQ(app.MainCamera().fieldOfView, 179);
                 EXPECT_EQ(app.Alpha("mainCanv"), 0);
                 EXPECT_EQ(app.Alpha("navbarCanv"), 0);
                 EXPECT_FALSE(app.Active("backgroundImage"));
               }},
        Change{"MenuToShop", "MMenu", [](FlowHarness& app) { Tab(app, "OpenShop", "Shop"); }, "Shop",
               [](FlowHarness& app) {
                 // The shelf fading in; no opened chest and no pop-up over it.
                 EXPECT_EQ(app.Alpha("ShopLayout"), 0);
                 for (const char* display : {"chestGO0", "chestGO1", "chestGO2"}) EXPECT_FALSE(app.Active(display)) << display;
                 ExpectFocused(app, "ShopGO");
               }},
        Change{"ShopToMenu", "Shop", [](FlowHarness& app) { Tab(app, "StartPlaying", "MMenu"); }, "MMenu",
               MenuBehindItsCover},
        Change{"ShopToMenuByTheBackKey", "Shop",
               [](FlowHarness& app) {
                 app.SetBack(true);
                 app.StepUntilScene("MMenu");
               },
               "MMenu",
               [](FlowHarness& app) {
                 // The back key leaves the bar's focus alone: the shop tab stays highlighted.
                 EXPECT_EQ(app.Text("levelDisplay"), "Level: 4");
                 ASSERT_TRUE(MainMenu::instance && MainMenu::instance->levelPreview);
                 EXPECT_EQ(app.Alpha("backgroundImage"), 1);
               }},
        Change{"MenuToSkins", "MMenu", [](FlowHarness& app) { Tab(app, "OpenSkins", "Skins"); }, "Skins",
               [](FlowHarness& app) {
                 EXPECT_TRUE(app.Active("secondCanv"));
                 EXPECT_EQ(app.Alpha("secondCanv"), 1);
                 ExpectFocused(app, "SkinsGO");
               }},
        Change{"SkinsToMenu", "Skins", [](FlowHarness& app) { Tab(app, "StartPlaying", "MMenu"); }, "MMenu",
               MenuBehindItsCover},
        Change{"ShopToSkins", "Shop", [](FlowHarness& app) { Tab(app, "OpenSkins", "Skins"); }, "Skins",
               [](FlowHarness& app) { EXPECT_EQ(app.Alpha("secondCanv"), 1); }},
        Change{"SkinsToShop", "Skins", [](FlowHarness& app) { Tab(app, "OpenShop", "Shop"); }, "Shop",
               [](FlowHarness& app) { EXPECT_EQ(app.Alpha("ShopLayout"), 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the bar in the menu's first frame ---------------------------------------------------------

TEST(SceneChange, TheFirstFrameOfTheAppShowsTheSavedBalance) {
  FlowHarness app;
  app.store().SetInt("balance", 12);
  app.Open();
  app.Step();
  EXPECT_EQ(app.Text("balanceDisplay"), "12");
  ExpectFocused(app, "HomeGO");
  ExpectEverythingStarted(app);
}

TEST(SceneChange, PlayTappedInTheFirstFrameBackFromTheGameStillComesBackThroughTheTransition) {
  FlowHarness app;
  app.store().SetInt("currentLevel", 3);
  app.Open();
  app.Wait(0.5);
  PlayAndLeave(app);
  // Play in the very next frame: the bar's focus must not clear "wasPlaying" after it.
  ASSERT_TRUE(app.Click("playBtn"));
  EXPECT_EQ(app.store().GetInt("wasPlaying"), 1);
  ASSERT_EQ(app.StepUntilScene("SampleScene"), 60);
  EXPECT_EQ(app.store().GetInt("wasPlaying"), 1);
  app.Wait(1.5);
  ASSERT_TRUE(app.Click("pauseButton"));
  app.Wait(0.5);
  ASSERT_TRUE(app.Click("/Canvas/pauseMenu/pauseMenuCircle/LeaveToMainMenu"));
  app.StepUntilScene("MMenu");
  // The way back plays again: the colours drift on, the interface fades in.
  EXPECT_FALSE(MainMenuColors::stop);
  EXPECT_EQ(app.MainCamera().fieldOfView, 179);
  EXPECT_EQ(app.Alpha("mainCanv"), 0);
  EXPECT_FALSE(app.Active("backgroundImage"));
}

// The middle of a control as the first frame of the app lays it out.
glm::vec2 TapPoint(const std::string& control) {
  FlowHarness app;
  app.Open();
  app.Step();
  const PixelRect r = app.Get<RectTransform>(control).screenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

TEST(SceneChange, ATabTappedInTheMenusFirstFrameReachesItsScreenWithItsTabHighlighted) {
  for (bool backFromTheGame : {false, true}) {
    for (auto [tab, to, icon] : {std::tuple{"OpenShop", "Shop", "ShopGO"}, std::tuple{"OpenSkins", "Skins", "SkinsGO"}}) {
      SCOPED_TRACE(std::string(backFromTheGame ? "back from the game, " : "at app start, ") + tab);
      const glm::vec2 at = TapPoint(tab);
      FlowHarness app;
      app.store().SetInt("currentLevel", 3);
      app.Open();
      if (backFromTheGame) {
        app.Wait(0.5);
        PlayAndLeave(app);  // the swap's frame: the next one is the first with taps
      }
      // A finger down and up in that frame, on the tab of a bar made in the same frame at app start.
      app.engine().input().touches = {Touch{0, at, TouchPhase::Began}, Touch{0, at, TouchPhase::Ended}};
      app.StepUntilScene(to);
      ASSERT_EQ(app.scene(), to);
      ExpectFocused(app, icon);
      app.Wait(1);
      ExpectFocused(app, icon);
    }
  }
}

}  // namespace
