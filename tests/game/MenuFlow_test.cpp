// The menu's start-up and its way into the game and back, frame by frame at a fixed frame time.
#include <gtest/gtest.h>

#include "FlowHarness.h"
#include "Scripts/CameraManagement.h"
#include "Scripts/ColDetector.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/MainMenuColors.h"
#include "platform/render/Material.h"
#include "scenes/GameLook.h"

using namespace platform;

namespace {

int NavigationBars(FlowHarness& app) {
  int bars = 0;
  app.engine().ForEachObject([&](GameObject& o) {
    if (o.GetComponent<NavigationScript>()) ++bars;
  });
  return bars;
}

// Follows a fade group frame by frame: it must only ever move towards `end` and stop short of it.
struct FadeWatch {
  float start, end;
  float last;
  bool monotonic = true;
  explicit FadeWatch(float s, float e) : start(s), end(e), last(s) {}
  void See(float alpha) {
    if ((end - start) * (alpha - last) < 0) monotonic = false;
    last = alpha;
  }
};

TEST(MenuFlow, AFreshInstallationOpensOnLevelOneBehindACoverThatFadesOut) {
  FlowHarness app;
  app.Open();
  app.Step();
  EXPECT_EQ(app.scene(), "MMenu");
  EXPECT_EQ(app.store().Find("wasPlaying")->intValue, 0);
  EXPECT_EQ(app.store().GetString("avSkins"), "10000000000");
  EXPECT_FALSE(app.store().HasKey("currentLevel"));
  EXPECT_EQ(app.Text("levelDisplay"), "Level: 1");
  EXPECT_EQ(NavigationBars(app), 1);
  ASSERT_TRUE(NavigationScript::navScript);
  // Play has never been pressed in this run.
  EXPECT_EQ(CameraManagement::bgColor, (Color{0, 0, 0, 0}));

  // The cover shows fully opaque and fades out over 0.4 s, one frame short of clear, and is then
  // put away; the main interface and the field of view stay as the scene has them.
  ASSERT_TRUE(app.Active("backgroundImage"));
  EXPECT_EQ(app.Alpha("backgroundImage"), 1);
  FadeWatch cover(1, 0);
  const double opened = app.time() - app.dt();
  while (app.Active("backgroundImage") && app.time() - opened < 1) {
    cover.See(app.Alpha("backgroundImage"));
    EXPECT_EQ(app.Alpha("mainCanv"), 1);
    EXPECT_EQ(app.MainCamera().fieldOfView, 69);
    app.Step();
  }
  EXPECT_FALSE(app.Active("backgroundImage"));
  EXPECT_GT(app.Alpha("backgroundImage"), 0);  // put away one frame short of clear
  EXPECT_NEAR(app.time() - opened, 0.4 + app.dt(), 1.5 * app.dt());
  EXPECT_TRUE(cover.monotonic);
  EXPECT_GT(cover.last, 0);
  EXPECT_LE(cover.last, app.dt() / 0.4f + 1e-4f);

  // The game scene is being loaded in the background, held.
  ASSERT_TRUE(Transitions::inst);
  const auto& load = Transitions::inst->mainSceneLoader();
  ASSERT_TRUE(load);
  EXPECT_EQ(load->sceneName, "SampleScene");
  EXPECT_FALSE(load->allowSceneActivation);
  EXPECT_FALSE(load->isDone);
  app.Wait(3);
  EXPECT_EQ(app.scene(), "MMenu");
}

struct PlayCase {
  float dt;
  int frames;  // from the press to the game scene: the first frame at least 1 s later
};

class PlayFromTheMenu : public ::testing::TestWithParam<PlayCase> {};

TEST_P(PlayFromTheMenu, FadesTheMenuForOneSecondThenTheHeldGameSceneTakesOver) {
  const PlayCase c = GetParam();
  FlowHarness app(c.dt);
  app.store().SetInt("currentLevel", 7);
  app.Open();
  app.Wait(1);
  const Ref<NavigationScript> bar = NavigationScript::navScript;
  ASSERT_TRUE(bar);
  ASSERT_TRUE(app.Click("playBtn"));

  // In the frame of the press.
  const Color menuColour = app.MainCamera().backgroundColor;
  EXPECT_EQ(app.store().GetInt("wasPlaying"), 1);
  EXPECT_TRUE(MainMenuColors::stop);
  EXPECT_EQ(CameraManagement::bgColor, menuColour);
  EXPECT_EQ(GameLook::PlayerMaterial()->color, menuColour);
  EXPECT_EQ(app.MainCamera().fieldOfView, 69);
  EXPECT_EQ(app.Alpha("mainCanv"), 1);
  EXPECT_EQ(app.Alpha("navbarCanv"), 1);

  FadeWatch barFade(1, 0), mainFade(1, 0), zoom(69, 179);
  int frames = 0;
  while (app.scene() == "MMenu" && frames < 200) {
    barFade.See(app.Alpha("navbarCanv"));
    mainFade.See(app.Alpha("mainCanv"));
    zoom.See(app.MainCamera().fieldOfView);
    // The colours stay frozen where they were.
    EXPECT_EQ(app.MainCamera().backgroundColor, menuColour);
    app.Step();
    ++frames;
  }
  EXPECT_EQ(frames, c.frames);
  EXPECT_EQ(app.scene(), "SampleScene");

  // Every fade stopped one frame short of its end: the bar, the interface and the zoom.
  for (const FadeWatch* f : {&barFade, &mainFade, &zoom}) {
    EXPECT_TRUE(f->monotonic);
    EXPECT_NE(f->last, f->end);
  }
  if (c.dt < 0.05f) {
    EXPECT_NEAR(barFade.last, c.dt, 1e-4);
    EXPECT_NEAR(mainFade.last, c.dt, 1e-4);
    EXPECT_NEAR(zoom.last, 179 - 110 * c.dt, 1e-2);
  }

  // The bar went with the menu; the game plays the level that was chosen.
  EXPECT_FALSE(bar);
  EXPECT_EQ(NavigationBars(app), 0);
  app.Step();
  ASSERT_TRUE(ColDetector::colDetector);
  EXPECT_EQ(ColDetector::colDetector->levelIndex, 7);
  EXPECT_EQ(app.store().GetInt("wasPlaying"), 1);
}

INSTANTIATE_TEST_SUITE_P(MenuFlow, PlayFromTheMenu,
                         ::testing::Values(PlayCase{1.0f / 60, 60}, PlayCase{1.0f / 30, 30},
                                           PlayCase{0.1f, 10}, PlayCase{0.3f, 4}),
                         [](const auto& info) { return "frames" + std::to_string(info.param.frames); });

// Play tapped again while the menu fades (two fingers together, or a second tap half way): the
// leave goes on as it began, its fades never start over, and the game arrives a second after the
// first press.
TEST(MenuFlow, PlayTappedAgainDuringTheLeaveChangesNothing) {
  FlowHarness app;
  app.Open();
  app.Wait(1);
  app.TapTogether({"playBtn", "playBtn"});
  const double pressed = app.time() - app.dt();
  ASSERT_TRUE(MainMenuColors::stop);
  app.Wait(0.5);
  app.Tap("playBtn");
  FadeWatch barFade(1, 0), mainFade(1, 0), zoom(69, 179);
  while (app.scene() == "MMenu" && app.time() < pressed + 2) {
    barFade.See(app.Alpha("navbarCanv"));
    mainFade.See(app.Alpha("mainCanv"));
    zoom.See(app.MainCamera().fieldOfView);
    app.Step();
  }
  for (const FadeWatch* f : {&barFade, &mainFade, &zoom}) EXPECT_TRUE(f->monotonic);
  EXPECT_LT(mainFade.last, 0.1f);
  EXPECT_EQ(app.scene(), "SampleScene");
  EXPECT_NEAR(app.time() - pressed, 1, 1.5 * app.dt());
}

TEST(MenuFlow, LeavingThroughThePauseMenuPlaysTheTransitionBackwardsWithANewBar) {
  FlowHarness app;
  app.store().SetInt("currentLevel", 3);  // the pause control shows from the second level on
  app.store().SetInt("balance", 12);
  app.Open();
  app.Wait(1);
  const Ref<NavigationScript> firstBar = NavigationScript::navScript;
  ASSERT_TRUE(app.Click("playBtn"));
  ASSERT_EQ(app.StepUntilScene("SampleScene"), 60);
  const Color menuColour = CameraManagement::bgColor;
  app.Wait(3.2);
  ASSERT_TRUE(app.Click("pauseButton"));
  app.Wait(0.5);
  app.store().SetInt("balance", 17);  // earned in the game
  ASSERT_TRUE(app.Click("/Canvas/pauseMenu/pauseMenuCircle/LeaveToMainMenu"));
  const double left = app.time();
  app.StepUntilScene("MMenu");
  EXPECT_NEAR(app.time() - left, 2, 1.5 * app.dt());

  // The menu's start-ups ran in the frame of the swap, before it is first drawn: "wasPlaying"
  // was 1, so the way back plays; the cover stays away.
  EXPECT_FALSE(MainMenuColors::stop);
  EXPECT_FALSE(firstBar);
  ASSERT_TRUE(NavigationScript::navScript);
  EXPECT_EQ(NavigationBars(app), 1);
  EXPECT_EQ(app.Alpha("navbarCanv"), 0);
  EXPECT_EQ(app.Alpha("mainCanv"), 0);
  EXPECT_EQ(app.MainCamera().fieldOfView, 179);
  EXPECT_FALSE(app.Active("backgroundImage"));
  // The drift starts from the colour the menu had when play was pressed.
  EXPECT_EQ(app.MainCamera().backgroundColor, menuColour);

  // The new bar started in the same step, after the menu's: home focused, the balance read
  // afresh, and the focus cleared "wasPlaying" after the transitions had read it.
  EXPECT_EQ(app.store().GetInt("wasPlaying"), 0);
  EXPECT_EQ(app.Get<Image>("HomeGO").sprite, "homeAlt");
  EXPECT_EQ(app.Text("balanceDisplay"), "17");

  FadeWatch barFade(0, 1), mainFade(0, 1), zoom(179, 69);
  const double arrived = app.time();
  while (app.time() - arrived < 1.2) {
    barFade.See(app.Alpha("navbarCanv"));
    mainFade.See(app.Alpha("mainCanv"));
    zoom.See(app.MainCamera().fieldOfView);
    app.Step();
  }
  for (const FadeWatch* f : {&barFade, &mainFade, &zoom}) EXPECT_TRUE(f->monotonic);
  // One frame short: just below 1, just above 69 degrees.
  EXPECT_LT(barFade.last, 1);
  EXPECT_GT(barFade.last, 1 - 1.5f * app.dt());
  EXPECT_LT(mainFade.last, 1);
  EXPECT_GT(mainFade.last, 1 - 1.5f * app.dt());
  EXPECT_GT(zoom.last, 69);
  EXPECT_LT(zoom.last, 69 + 110 * 1.5f * app.dt());
  EXPECT_FALSE(app.Active("backgroundImage"));

  // And the game scene is held ready again.
  ASSERT_TRUE(Transitions::inst && Transitions::inst->mainSceneLoader());
  EXPECT_FALSE(Transitions::inst->mainSceneLoader()->allowSceneActivation);
  EXPECT_EQ(app.scene(), "MMenu");
}

TEST(MenuFlow, AnAppThatLastStoppedInTheGameOpensWithTheWayBackNotTheCover) {
  FlowHarness app;
  app.store().SetInt("wasPlaying", 1);
  app.Open();
  app.Step();
  // Read before the new bar's focus wrote 0.
  EXPECT_EQ(app.Alpha("mainCanv"), 0);
  EXPECT_EQ(app.Alpha("navbarCanv"), 0);
  EXPECT_EQ(app.MainCamera().fieldOfView, 179);
  EXPECT_FALSE(app.Active("backgroundImage"));
  app.Step();
  EXPECT_EQ(app.store().GetInt("wasPlaying"), 0);
}

TEST(MenuFlow, ASavedLevelBeyondTheLastPlaysTheLastLevel) {
  FlowHarness app;
  app.store().SetInt("currentLevel", 40);
  app.Open();
  app.Wait(0.5);
  ASSERT_TRUE(app.Click("playBtn"));
  ASSERT_EQ(app.StepUntilScene("SampleScene"), 60);
  app.Wait(1);
  ASSERT_TRUE(ColDetector::colDetector);
  EXPECT_EQ(ColDetector::colDetector->levelIndex, 29);
  EXPECT_EQ(app.store().GetInt("currentLevel"), 40);
}

// --- the menu's colours ----------------------------------------------------------------------

TEST(MenuColors, DriftFromTheColourPlayLeftAndFreezeWhileStopped) {
  FlowHarness app;
  CameraManagement::bgColor = Color{0.2f, 0.4f, 0.6f, 1};
  app.Open();
  app.Step();
  auto* colors = app.Find("MenuManager")->GetComponent<MainMenuColors>();
  ASSERT_NE(colors, nullptr);
  EXPECT_EQ(app.MainCamera().backgroundColor, CameraManagement::bgColor);
  EXPECT_EQ(colors->fogMaterial->GetColor("_ColorLow"), CameraManagement::bgColor);
  EXPECT_EQ(colors->fogMaterial->GetColor("_ColorHigh"), CameraManagement::bgColor);
  app.Wait(3);
  const Color drifting = app.MainCamera().backgroundColor;
  EXPECT_NE(drifting, CameraManagement::bgColor);
  // The cover is kept in the background colour, the clouds in the block colour, half seen.
  EXPECT_EQ(colors->img3->color, drifting);
  EXPECT_EQ(colors->cloudsMat->color.a, 0.5f);

  MainMenuColors::stop = true;
  const Color frozen = app.MainCamera().backgroundColor;
  const Color high = colors->fogMaterial->GetColor("_ColorHigh");
  app.Wait(2);
  EXPECT_EQ(app.MainCamera().backgroundColor, frozen);
  EXPECT_EQ(colors->fogMaterial->GetColor("_ColorHigh"), high);
  MainMenuColors::stop = false;
  app.Step();
  EXPECT_NE(app.MainCamera().backgroundColor, frozen);
}

TEST(MenuColors, TheFirstMenuOfARunStartsFromARandomColourWithTheFogBrighter) {
  FlowHarness app;
  app.Open();
  app.Step();
  auto* colors = app.Find("MenuManager")->GetComponent<MainMenuColors>();
  float h = 0, s = 0, v = 0, fh = 0, fs = 0, fv = 0;
  RGBToHSV(colors->cubeColor, h, s, v);
  RGBToHSV(colors->fogColor, fh, fs, fv);
  EXPECT_NEAR(fv, v + 0.4f, 1e-4);
  if (v > 0.01f) {
    EXPECT_NEAR(fh, h, 1e-3);
    EXPECT_NEAR(fs, s, 1e-3);
  }
  EXPECT_NE(app.MainCamera().backgroundColor, (Color{0, 0, 0, 0}));
}

}  // namespace
