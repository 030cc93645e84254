// Safe-area fitting: the anchors a SafeArea works out, and where the real screens' controls end
// up on phones with notches, system bars and other portrait sizes.
#include "Scripts/SafeArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FlowHarness.h"
#include "Scripts/SkinsManagement.h"
#include "platform/objects/Rotation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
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
  const std::vector<std::string> shelf = {"Heading",    "HowToEarn", "chests0", "chests1", "chests2",
                                          "_showAdButton"};
  for (std::size_t i = 0; i < shelf.size(); ++i) {
    SCOPED_TRACE(shelf[i]);
    EXPECT_TRUE(Inside(RectOf(app, shelf[i]), s.safe)) << Describe(RectOf(app, shelf[i]));
    for (const std::string& tab : tabs) EXPECT_FALSE(Overlap(RectOf(app, shelf[i]), RectOf(app, tab))) << tab;
    for (std::size_t j = i + 1; j < shelf.size(); ++j)
      EXPECT_FALSE(Overlap(RectOf(app, shelf[i]), RectOf(app, shelf[j]))) << shelf[j];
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

// The bounds on the screen, in pixels from the lower left, of what the renderers under `root`
// draw (each a box of one unit in its own space), seen through the main camera, over a quarter
// turn of `root` about its up axis: a turning skin on its square table repeats itself after that.
PixelRect TurningBounds(GameObject& root) {
  const Camera& camera = *Camera::main();
  const glm::ivec2 screen = CurrentScreenSize();
  const glm::mat4 view = camera.ProjectionMatrix(float(screen.x) / float(screen.y)) * camera.ViewMatrix();
  const glm::quat start = root.transform().rotation();
  glm::vec2 lo(1e9f), hi(-1e9f);
  std::vector<GameObject*> parts{&root};
  for (std::size_t i = 0; i < parts.size(); ++i)
    for (const auto& child : parts[i]->children()) parts.push_back(child.get());
  for (int degrees = 0; degrees < 90; degrees += 3) {
    root.transform().SetRotation(AngleAxis(float(degrees), {0, 1, 0}) * start);
    for (GameObject* part : parts) {
      if (!part->GetComponent<MeshRenderer>()) continue;
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                              (corner & 4) ? 0.5f : -0.5f);
        const glm::vec4 clip = view * part->transform().LocalToWorld() * glm::vec4(local, 1);
        const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(screen);
        lo = glm::min(lo, pixel);
        hi = glm::max(hi, pixel);
      }
    }
  }
  root.transform().SetRotation(start);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float Top(const PixelRect& r) { return r.y + r.height; }
// Whether `upper` lies wholly above `lower`; touching edges count.
bool Above(const PixelRect& upper, const PixelRect& lower) { return upper.y >= Top(lower) - 0.01f; }

// The skins screen shows the skin in view as one card: its name, its rarity and its select
// control close over the skin, the dots close under it, the whole in the middle of the room that
// the heading and the coin balance leave above the navigation bar. Every skin of the eleven, so
// a larger one or a wider table would show here too.
TEST_P(SafeScreens, ShowTheSkinInViewAsOneCardBetweenTheHeadingAndTheBar) {
  const Screen s = GetParam();
  FlowHarness app(1.0f / 60, Phone(s.width, s.height, s.safe));
  app.store().SetString("avSkins", "11111111111");
  app.Open();
  app.Wait(0.5);
  ASSERT_TRUE(app.Click("OpenSkins"));
  app.StepUntilScene("Skins");
  app.Wait(0.5);
  const float barTop = Top(RectOf(app, "OpenSkins"));
  const float roomTop = std::min(RectOf(app, "Subheading").y, RectOf(app, "Balance").y);
  const PixelRect room{0, barTop, float(s.width), roomTop - barTop};
  for (int skin = 0; skin < 11; ++skin) {
    SCOPED_TRACE("skin " + std::to_string(skin));
    if (skin > 0) {
      SkinsManagement::instance->MoveCamera(3);
      app.Wait(0.6);
    }
    GameObject* group = app.Find("allTexts" + std::to_string(skin));
    ASSERT_NE(group, nullptr);
    const PixelRect name =
        group->FindChild("SkinName")->FindChild("Name")->GetComponent<RectTransform>()->screenRect();
    const PixelRect rarity =
        group->FindChild("SkinName")->FindChild("Rarity")->GetComponent<RectTransform>()->screenRect();
    const PixelRect control = RectOf(app, "SelectSkin" + std::to_string(skin));
    const PixelRect dots = RectOf(app, "Pager");
    const PixelRect shown = TurningBounds(*app.Find("Skin" + std::to_string(skin)));
    // Top to bottom, name, rarity, control, skin, dots; none covers the next.
    const std::vector<std::pair<const char*, PixelRect>> card = {
        {"name", name}, {"rarity", rarity}, {"control", control}, {"skin", shown}, {"dots", dots}};
    for (const auto& [what, rect] : card) EXPECT_TRUE(Inside(rect, room)) << what << " " << Describe(rect);
    for (std::size_t i = 0; i + 1 < card.size(); ++i)
      EXPECT_TRUE(Above(card[i].second, card[i + 1].second))
          << card[i].first << " over " << card[i + 1].first;
    // Close together: the control stands nearer the skin than a tenth of the room, and so do the
    // dots; and the room left above the card and below it is about the same.
    EXPECT_LT(control.y - Top(shown), room.height / 10);
    EXPECT_LT(shown.y - Top(dots), room.height / 10);
    const float above = Top(room) - Top(name), below = dots.y - room.y;
    EXPECT_LT(std::abs(above - below), room.height / 10) << "above " << above << ", below " << below;
  }
}

// An opened chest shows its prize whole, the largest thing on the screen, in one column with the
// headline and rarity over it and the open box, the hint and the way back under it.
TEST_P(SafeScreens, ShowAnOpenedChestsPrizeWholeInOneColumn) {
  const Screen s = GetParam();
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE("chest kind " + std::to_string(kind));
    FlowHarness app(1.0f / 60, Phone(s.width, s.height, s.safe));
    app.store().SetString("avSkins", "10000000000");
    app.store().SetInt("balance", 100);
    app.Open();
    app.Wait(0.5);
    ASSERT_TRUE(app.Click("OpenShop"));
    app.StepUntilScene("Shop");
    app.Wait(0.5);
    ASSERT_TRUE(app.Click("OpenPopUp" + std::to_string(kind)));
    ASSERT_TRUE(app.Click("OpenChest"));
    app.Wait(1);  // the prize has grown and settled
    GameObject* display = app.Find("chestGO" + std::to_string(kind));
    ASSERT_TRUE(display && display->activeInHierarchy());
    GameObject* banner = display->FindChild("Banner");
    auto rectIn = [banner](const char* name) {
      return banner->FindChild(name)->GetComponent<RectTransform>()->screenRect();
    };
    const PixelRect prize = TurningBounds(*display->child(3));
    const std::vector<std::pair<const char*, PixelRect>> column = {
        {"headline", rectIn("Headline")},
        {"rarity", rectIn("Rarity")},
        {"prize", prize},
        {"open box", rectIn("OpenedBox")},
        {"hint", rectIn("Hint")},
        {"continue", rectIn("ReturnFromChestOpening")}};
    for (const auto& [what, rect] : column)
      EXPECT_TRUE(Inside(rect, s.safe)) << what << " " << Describe(rect);
    for (std::size_t i = 0; i + 1 < column.size(); ++i)
      EXPECT_TRUE(Above(column[i].second, column[i + 1].second))
          << column[i].first << " over " << column[i + 1].first;
    for (const auto& [what, rect] : column) {
      if (what == column[2].first) continue;
      EXPECT_GT(prize.width * prize.height, rect.width * rect.height) << what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SafeArea, SafeScreens,
                         ::testing::Values(Screen{"Reference", 1080, 2340, {0, 0, 1080, 2340}},
                                           Screen{"BarAndNotch", 1080, 2340, {0, 90, 1080, 2150}},
                                           Screen{"Notch", 1080, 2340, {0, 100, 1080, 2140}},
                                           Screen{"Narrow", 720, 1600, {0, 0, 720, 1600}},
                                           Screen{"Tall", 1440, 3200, {0, 96, 1440, 3000}},
                                           Screen{"Short", 720, 1280, {0, 0, 720, 1280}},
                                           Screen{"Wide", 1242, 2208, {0, 0, 1242, 2208}},
                                           // The smallest safe area the game accepts (AppOptions).
                                           Screen{"SmallestSafeArea", 1080, 2340, {27, 210, 1026, 1920}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The skins screen's header moves down into the safe area; the skin's own floating labels (its
// name, its rarity, the select control) must keep clear of it, or under a tall status bar the
// skin's name is drawn across the header's second line.
// The skins screen as a player opens it from the menu, on the given phone.
void OpenSkinsFromTheMenu(FlowHarness& app) {
  app.Open();
  app.Wait(1);
  ASSERT_TRUE(app.ClickInto("OpenSkins", "Skins"));
  app.Wait(1);
}

// On the reference phone the skin's name sits clear of the header.
TEST(SkinsHeaderSafeArea, TheSkinsNameClearsTheHeaderOnTheReferencePhone) {
  FlowHarness app(1.0f / 60, Phone(1080, 2340, {0, 0, 1080, 2340}));
  OpenSkinsFromTheMenu(app);
  const PixelRect name = RectOf(app, "Name");
  // The header's last line: how many skins are owned and where the rest come from.
  const PixelRect note = RectOf(app, "SkinsNote");
  EXPECT_FALSE(Overlap(name, note)) << Describe(name) << " / " << Describe(note);
}

// 200 pixels of status bar and camera cut-out at the top.
TEST(SkinsHeaderSafeArea, TheSkinsNameClearsTheHeaderUnderATallStatusBar) {
  const PixelRect safe{0, 0, 1080, 2140};
  FlowHarness app(1.0f / 60, Phone(1080, 2340, safe));
  OpenSkinsFromTheMenu(app);
  const PixelRect name = RectOf(app, "Name");
  const PixelRect note = RectOf(app, "SkinsNote");
  const PixelRect heading = RectOf(app, "Heading");
  EXPECT_FALSE(Overlap(name, note)) << Describe(name) << " / " << Describe(note);
  EXPECT_FALSE(Overlap(name, heading)) << Describe(name) << " / " << Describe(heading);
}

}  // namespace
