// Safe-area fitting: the anchors a SafeArea works out, and where the real screens' controls end
// up on phones with notches, system bars and other portrait sizes.
#include "Scripts/SafeArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowHarness.h"
#include "platform/Canvas.h"
#include "platform/RectTransform.h"
#include "scenes/SceneKit.h"

using namespace platform;

namespace {

EngineConfig Phone(int width, int height, PixelRect safe) {
  EngineConfig config;
  config.screenWidth = width;
  config.screenHeight = height;
  config.safeArea = safe;
  return config;
}

struct AnchorCase {
  const char* name;
  int width, height;
  PixelRect safe;
  glm::vec2 min, max;
};

class SafeAreaAnchors : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(SafeAreaAnchors, AreTheSafeAreaAsFractionsOfTheScreen) {
  const AnchorCase c = GetParam();
  Engine engine(Phone(c.width, c.height, c.safe));
  engine.scenes().Register("S", [](Scene& s) {
    GameObject* canvas = kit::MakeCanvas(s, "Canvas");
    kit::MakeFill(canvas, "Frame")->AddComponent<SafeArea>();
  });
  ASSERT_TRUE(engine.OpenScene("S"));
  auto* rect = engine.Find("Frame")->GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(rect->anchorMin.x, c.min.x);
  EXPECT_FLOAT_EQ(rect->anchorMin.y, c.min.y);
  EXPECT_FLOAT_EQ(rect->anchorMax.x, c.max.x);
  EXPECT_FLOAT_EQ(rect->anchorMax.y, c.max.y);
  // Laid out, the frame covers exactly the safe area.
  engine.Frame(1.0f / 60);
  const PixelRect r = rect->screenRect();
  EXPECT_NEAR(r.x, c.safe.x, 1e-3);
  EXPECT_NEAR(r.y, c.safe.y, 1e-3);
  EXPECT_NEAR(r.width, c.safe.width, 1e-3);
  EXPECT_NEAR(r.height, c.safe.height, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    SafeArea, SafeAreaAnchors,
    ::testing::Values(
        AnchorCase{"WholeScreen", 1080, 2340, {0, 0, 1080, 2340}, {0, 0}, {1, 1}},
        // 90 pixels of system bar at the bottom, 100 of notch at the top.
        AnchorCase{"BarAndNotch", 1080, 2340, {0, 90, 1080, 2150}, {0, 90.0f / 2340}, {1, 2240.0f / 2340}},
        AnchorCase{
            "RoundedCorners", 1170, 2532, {0, 102, 1170, 2289}, {0, 102.0f / 2532}, {1, 2391.0f / 2532}},
        AnchorCase{"SideInsets",
                   1440,
                   3200,
                   {48, 0, 1344, 3120},
                   {48.0f / 1440, 0},
                   {1392.0f / 1440, 3120.0f / 3200}}),
    [](const auto& info) { return std::string(info.param.name); });

bool Inside(const PixelRect& inner, const PixelRect& outer) {
  const float e = 0.01f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e &&
         inner.x + inner.width <= outer.x + outer.width + e &&
         inner.y + inner.height <= outer.y + outer.height + e;
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const PixelRect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
         std::to_string(r.height) + "]";
}

struct Screen {
  const char* name;
  int width, height;
  PixelRect safe;
};

class SafeScreens : public ::testing::TestWithParam<Screen> {};

PixelRect RectOf(FlowHarness& app, const std::string& name) {
  return app.Get<RectTransform>(name).screenRect();
}

// Every control of the menu and its bar sits inside the safe area, none covers another, and the
// covers still reach the screen's edges.
TEST_P(SafeScreens, KeepTheMenuAndItsBarInsideTheSafeArea) {
  const Screen s = GetParam();
  FlowHarness app(1.0f / 60, Phone(s.width, s.height, s.safe));
  app.Open();
  app.Wait(0.5);
  const std::vector<std::string> controls = {"levelDisplay", "leftArr",  "rightArr",  "playBtn", "Title",
                                             "StartPlaying", "OpenShop", "OpenSkins", "Balance"};
  for (const std::string& name : controls) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Inside(RectOf(app, name), s.safe)) << Describe(RectOf(app, name));
  }
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(Overlap(RectOf(app, controls[i]), RectOf(app, controls[j])))
          << controls[i] << " / " << controls[j];
  // The bar's panel runs on to the bottom edge of the screen.
  EXPECT_LE(RectOf(app, "Bar").y, 0);
  const PixelRect whole{0, 0, float(s.width), float(s.height)};
  ASSERT_TRUE(app.Click("OpenShop"));
  const PixelRect cover = RectOf(app, "backgroundImage");
  EXPECT_TRUE(Inside(whole, cover)) << Describe(cover);
}

TEST_P(SafeScreens, KeepTheGamesControlsInsideTheSafeArea) {
  const Screen s = GetParam();
  FlowHarness app(1.0f / 60, Phone(s.width, s.height, s.safe));
  app.store().SetInt("currentLevel", 25);  // every control is shown from level 22 on
  app.Open();
  app.Wait(0.5);
  ASSERT_TRUE(app.Click("playBtn"));
  app.StepUntilScene("SampleScene");
  app.Wait(3.2);
  for (const char* name : {"levelDisplay", "button1", "button2", "button3", "button4", "pauseButton"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(app.Active(name));
    EXPECT_TRUE(Inside(RectOf(app, name), s.safe)) << Describe(RectOf(app, name));
  }
  const PixelRect whole{0, 0, float(s.width), float(s.height)};
  EXPECT_TRUE(Inside(whole, RectOf(app, "bgPanel")));
}

// The shop's and the skins screen's own frames are fitted too, and nothing of theirs lies under
// the bar that came along.
TEST_P(SafeScreens, KeepTheShopAndSkinsScreensInsideTheSafeAreaAndClearOfTheBar) {
  const Screen s = GetParam();
  FlowHarness app(1.0f / 60, Phone(s.width, s.height, s.safe));
  app.Open();
  app.Wait(0.5);
  ASSERT_TRUE(app.Click("OpenShop"));
  app.StepUntilScene("Shop");
  app.Wait(0.5);
  const std::vector<std::string> tabs = {"StartPlaying", "OpenShop", "OpenSkins"};
  for (const char* name : {"Heading", "chests0", "chests1", "chests2"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Inside(RectOf(app, name), s.safe)) << Describe(RectOf(app, name));
    for (const std::string& tab : tabs) EXPECT_FALSE(Overlap(RectOf(app, name), RectOf(app, tab))) << tab;
  }
  ASSERT_TRUE(app.Click("OpenSkins"));
  app.StepUntilScene("Skins");
  app.Wait(0.5);
  EXPECT_TRUE(Inside(RectOf(app, "Heading"), s.safe)) << Describe(RectOf(app, "Heading"));
  for (const std::string& tab : tabs) {
    SCOPED_TRACE(tab);
    EXPECT_TRUE(Inside(RectOf(app, tab), s.safe));
  }
}

INSTANTIATE_TEST_SUITE_P(SafeArea, SafeScreens,
                         ::testing::Values(Screen{"Reference", 1080, 2340, {0, 0, 1080, 2340}},
                                           Screen{"BarAndNotch", 1080, 2340, {0, 90, 1080, 2150}},
                                           Screen{"Tall", 1440, 3200, {0, 96, 1440, 3000}},
                                           Screen{"Short", 720, 1280, {0, 0, 720, 1280}},
                                           Screen{"Wide", 1242, 2208, {0, 0, 1242, 2208}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
