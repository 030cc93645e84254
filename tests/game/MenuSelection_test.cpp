// The level selection of the menu: where it opens, which arrows can be used, and how the
// previews slide, at several frame times.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "FlowHarness.h"
#include "Scripts/ColDetector.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/LevelFraming.h"
#include "Scripts/MainMenu.h"
#include "platform/ui/RectTransform.h"
#include "scenes/LevelLibrary.h"

using namespace platform;

namespace {

MainMenu& Menu() { return *MainMenu::instance; }

// Opens the app and runs frames until the menu's opening cover has faded away: a finger reaches
// the arrows only then.
void OpenPastTheCover(FlowHarness& app) {
  app.Open();
  do app.Step();
  while (app.Active("backgroundImage"));
}

struct OpenCase {
  std::optional<int> saved;  // "currentLevel" before the app starts; none: absent
  int index;                 // the level the menu opens on
  bool left, right;
};

class MenuOpensOn : public ::testing::TestWithParam<OpenCase> {};

TEST_P(MenuOpensOn, TheHighestUnlockedLevelWithTheArrowsItAllows) {
  const OpenCase c = GetParam();
  FlowHarness app;
  if (c.saved) app.store().SetInt("currentLevel", *c.saved);
  app.Open();
  app.Step();
  EXPECT_EQ(Menu().selectedLevel, c.index);
  EXPECT_EQ(CubeMovement::activeLevel, c.index);
  EXPECT_EQ(app.Text("levelDisplay"), "Level: " + std::to_string(c.index + 1));
  ASSERT_NE(Menu().levelPreview.get(), nullptr);
  char name[16];
  std::snprintf(name, sizeof name, "Level%02d", c.index);
  EXPECT_EQ(Menu().levelPreview->name, name);
  EXPECT_EQ(Menu().levelPreview->transform().position(), glm::vec3(0));
  EXPECT_EQ(app.Interactable("leftArr"), c.left);
  EXPECT_EQ(app.Interactable("rightArr"), c.right);
  EXPECT_TRUE(app.Interactable("playBtn"));
  // The saved progress is read, never rewritten, even when it is out of range.
  if (c.saved) {
    EXPECT_EQ(app.store().GetInt("currentLevel"), *c.saved);
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuOpensOn,
                         ::testing::Values(OpenCase{std::nullopt, 0, false, false},  // a fresh installation
                                           OpenCase{0, 0, false, false}, OpenCase{5, 5, true, false},
                                           OpenCase{29, 29, true, false},
                                           // An edited or damaged store, or one from a version with more
                                           // levels: the nearest level there is.
                                           OpenCase{40, 29, true, false}, OpenCase{-3, 0, false, false}),
                         [](const auto& info) {
                           const OpenCase& c = info.param;
                           if (!c.saved) return std::string("absent");
                           return *c.saved < 0 ? "minus" + std::to_string(-*c.saved)
                                               : "saved" + std::to_string(*c.saved);
                         });

TEST(Menu, StepsBetweenUnlockedLevelsAndReadsTheSavedProgressEveryFrame) {
  FlowHarness app;
  app.store().SetInt("currentLevel", 5);
  OpenPastTheCover(app);
  ASSERT_TRUE(app.Click("leftArr"));
  while (Menu().moving) app.Step();
  app.Step();
  EXPECT_EQ(Menu().selectedLevel, 4);
  EXPECT_EQ(CubeMovement::activeLevel, 4);
  EXPECT_EQ(app.Text("levelDisplay"), "Level: 5");
  EXPECT_TRUE(app.Interactable("rightArr"));  // 4 < 5 again
  EXPECT_TRUE(app.Interactable("leftArr"));

  // A level unlocked while the menu is shown opens the way at once.
  app.store().SetInt("currentLevel", 4);
  app.Step();
  EXPECT_FALSE(app.Interactable("rightArr"));
  app.store().SetInt("currentLevel", 9);
  app.Step();
  EXPECT_TRUE(app.Interactable("rightArr"));

  ASSERT_TRUE(app.Click("rightArr"));
  while (Menu().moving) app.Step();
  EXPECT_EQ(Menu().selectedLevel, 5);
  EXPECT_EQ(app.Text("levelDisplay"), "Level: 6");
}

TEST(Menu, AtTheLastLevelTheRightArrowStaysOffWhateverIsSaved) {
  FlowHarness app;
  app.store().SetInt("currentLevel", 28);
  OpenPastTheCover(app);
  app.store().SetInt("currentLevel", 35);  // more than there are
  app.Step();
  ASSERT_TRUE(app.Click("rightArr"));
  while (Menu().moving) app.Step();
  app.Step();
  EXPECT_EQ(Menu().selectedLevel, 29);
  EXPECT_FALSE(app.Interactable("rightArr"));
  EXPECT_FALSE(app.Click("rightArr"));
}

// A tap in the very first frame of the menu (here on the way back from the shop) meets the
// arrows as their rules have them, not as the scene was built.
TEST(Menu, InItsFirstFrameTheArrowsAlreadyRefuseToStepPastTheLevels) {
  for (const char* arrow : {"leftArr", "rightArr"}) {
    SCOPED_TRACE(arrow);
    FlowHarness app;
    app.Open();
    app.Wait(1);
    ASSERT_TRUE(app.Click("OpenShop"));
    app.StepUntilScene("Shop");
    app.Wait(1);
    ASSERT_TRUE(app.ClickInto("StartPlaying", "MMenu"));
    // The menu is loaded but its first frame has not run: the tap lands in that frame.
    platform::GameObject* button = app.Find(arrow);
    ASSERT_NE(button, nullptr);
    const auto queued = app.engine().System<platform::UiSystem>().QueueClick(button);
    app.Step();
    EXPECT_FALSE(queued.ok && Menu().moving);
    EXPECT_EQ(Menu().selectedLevel, 0);
    EXPECT_EQ(CubeMovement::activeLevel, 0);
  }
}

// Two fingers lifted together: both taps are read in one frame, one after the other. The second
// must meet the controls as the first left them (a slide under way: arrows and play off), not as
// the last per-frame step set them.
struct TogetherCase {
  const char* name;
  int saved;                          // "currentLevel"
  std::vector<std::string> before;    // single taps first, each slide waited out
  std::vector<std::string> together;  // one finger on each, lifted in the same frame
  int index;                          // where the menu stands afterwards
};
void PrintTo(const TogetherCase& c, std::ostream* os) { *os << c.name; }

class TapsTogether : public ::testing::TestWithParam<TogetherCase> {};

TEST_P(TapsTogether, TheSecondTapMeetsTheRulesTheFirstLeft) {
  const TogetherCase& c = GetParam();
  FlowHarness app;
  app.store().SetInt("currentLevel", c.saved);
  app.Open();
  app.Wait(0.5);  // the menu's cover has gone
  for (const std::string& control : c.before) {
    app.Tap(control);
    while (Menu().moving) app.Step();
    app.Step();
  }
  app.TapTogether(c.together);
  EXPECT_TRUE(Menu().moving);
  while (MainMenu::instance && Menu().moving) app.Step();
  app.Step();
  ASSERT_EQ(app.scene(), "MMenu");
  ASSERT_TRUE(MainMenu::instance);
  EXPECT_EQ(Menu().selectedLevel, c.index);
  EXPECT_EQ(CubeMovement::activeLevel, c.index);
  EXPECT_EQ(app.Text("levelDisplay"), "Level: " + std::to_string(c.index + 1));
  // Back at rest the arrows follow their rules again, and nothing has left for the game.
  EXPECT_EQ(app.Interactable("leftArr"), c.index > 0);
  EXPECT_EQ(app.Interactable("rightArr"), c.index < c.saved);
  EXPECT_TRUE(app.Interactable("playBtn"));
  app.Wait(1.5);
  EXPECT_EQ(app.scene(), "MMenu");
  EXPECT_EQ(app.store().GetInt("wasPlaying"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fingers, TapsTogether,
    ::testing::Values(TogetherCase{"LeftTwiceFromTheSecondLevel", 1, {}, {"leftArr", "leftArr"}, 0},
                      TogetherCase{"RightTwiceToTheLastLevel", 29, {"leftArr"}, {"rightArr", "rightArr"}, 29},
                      TogetherCase{
                          "RightTwiceToTheHighestUnlocked", 5, {"leftArr"}, {"rightArr", "rightArr"}, 5},
                      TogetherCase{"AnArrowAndPlay", 5, {}, {"leftArr", "playBtn"}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the slide -------------------------------------------------------------------------------

class PreviewSlide : public ::testing::TestWithParam<float> {};

TEST_P(PreviewSlide, EndsExactlyInPlaceAndGivesTheControlsBackTheFrameAfter) {
  const float dt = GetParam();
  FlowHarness app(dt);
  app.store().SetInt("currentLevel", 5);
  OpenPastTheCover(app);
  const Ref<GameObject> leaving(Menu().levelPreview.get());

  ASSERT_TRUE(app.Click("leftArr"));  // to level 4: the old preview leaves towards +x
  const double pressed = app.time();
  const Ref<GameObject> arriving(Menu().levelPreview.get());
  ASSERT_TRUE(arriving);
  ASSERT_NE(arriving.get(), leaving.get());
  EXPECT_EQ(arriving->name, "Level04");
  EXPECT_TRUE(Menu().moving);

  float furthestBack = 0;  // the wind-up backs the leaving preview away from its way (-x)
  bool snappedBack = false;
  int frames = 0;
  while (Menu().moving && frames < 1000) {
    EXPECT_FALSE(app.Interactable("leftArr"));
    EXPECT_FALSE(app.Interactable("rightArr"));
    EXPECT_FALSE(app.Interactable("playBtn"));
    const double since = app.time() - pressed;
    if (leaving && since < 0.3) furthestBack = std::min(furthestBack, leaving->transform().position().x);
    if (leaving && since >= 0.3 && !snappedBack) {
      // The travel's first frame puts the preview back where it started.
      snappedBack = true;
      EXPECT_EQ(leaving->transform().position().x, 0);
    }
    app.Step();
    ++frames;
  }
  ASSERT_FALSE(Menu().moving);
  EXPECT_LT(furthestBack, 0);
  EXPECT_GT(furthestBack, -1.5f);

  // Whatever the frame time, the incoming preview lands exactly on the origin and the leaving
  // one exactly 30 units away, if it is still there (it goes 1.6 s after the press).
  EXPECT_EQ(arriving->transform().position(), glm::vec3(0));
  if (leaving) {
    EXPECT_EQ(leaving->transform().position(), glm::vec3(30, 0, 0));
  }
  EXPECT_EQ(Menu().levelPreview.get(), arriving.get());

  // The controls come back in the first frame after the travel ends.
  EXPECT_FALSE(app.Interactable("leftArr"));
  app.Step();
  EXPECT_TRUE(app.Interactable("leftArr"));
  EXPECT_TRUE(app.Interactable("rightArr"));
  EXPECT_TRUE(app.Interactable("playBtn"));

  app.Wait(2);
  EXPECT_FALSE(leaving);  // removed once out of view
  EXPECT_TRUE(arriving);
}

// At 0.28 s a frame the leaving preview is removed before its slide has ended.
INSTANTIATE_TEST_SUITE_P(Menu, PreviewSlide,
                         ::testing::Values(1.0f / 60, 1.0f / 30, 0.05f, 0.1f, 0.25f, 0.28f),
                         [](const auto& info) {
                           return "dt" + std::to_string(int(std::lround(1000 * info.param))) + "ms";
                         });

TEST(Menu, TheLeavingPreviewGoesAboutATenthOfASecondAfterItsTravel) {
  FlowHarness app;
  app.store().SetInt("currentLevel", 5);
  OpenPastTheCover(app);
  const Ref<GameObject> leaving(Menu().levelPreview.get());
  ASSERT_TRUE(app.Click("leftArr"));
  const double pressed = app.time();
  while (Menu().moving) app.Step();
  EXPECT_TRUE(leaving);
  EXPECT_EQ(leaving->transform().position().x, 30);
  while (leaving) app.Step();
  EXPECT_NEAR(app.time() - pressed, 1.6, 1.5 * app.dt());
}

// --- the framing -------------------------------------------------------------------------------

// The box on the screen that a level's pieces (the children of `level`, less the player) cover,
// as the main camera draws them.
ScreenBox LevelPicture(FlowHarness& app, const GameObject& level) {
  const int width = app.engine().input().screenWidth, height = app.engine().input().screenHeight;
  std::vector<glm::vec3> cells;
  for (std::size_t i = 0; i < level.childCount(); ++i)
    if (level.child(i)->tag != "player") cells.push_back(level.child(i)->transform().position());
  ScreenBox box{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (glm::vec3 corner : CornersOfCells(cells)) {
    const glm::vec3 at = app.MainCamera().WorldToScreenPoint(corner, width, height);
    EXPECT_GT(at.z, 0);
    box.min = glm::min(box.min, glm::vec2(at));
    box.max = glm::max(box.max, glm::vec2(at));
  }
  return box;
}

struct Framing {
  const char* name;
  int width, height;
};

class PreviewFraming : public ::testing::TestWithParam<Framing> {};

// Every level's preview, once its slide is over, shows whole between the tagline and the level
// selection's controls, clear of the screen's sides, on a tall and a short phone: the camera is
// placed for each level.
TEST_P(PreviewFraming, ShowsEveryLevelWholeBetweenTheTitleAndTheControls) {
  const Framing f = GetParam();
  FlowHarness app(1.0f / 60, [&] {
    EngineConfig config;
    config.screenWidth = f.width;
    config.screenHeight = f.height;
    config.safeArea = {0, 0, float(f.width), float(f.height)};
    return config;
  }());
  app.store().SetInt("currentLevel", kLevelCount - 1);
  OpenPastTheCover(app);
  const PixelRect below = app.Get<RectTransform>("leftArr").screenRect();
  const PixelRect above = app.Get<RectTransform>("Tagline").screenRect();
  for (int i = kLevelCount - 1; i >= 0; --i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(Menu().selectedLevel, i);
    const ScreenBox picture = LevelPicture(app, *Menu().levelPreview);
    EXPECT_GE(picture.min.x, 0.03f * f.width);
    EXPECT_LE(picture.max.x, 0.97f * f.width);
    EXPECT_GE(picture.min.y, below.y + below.height);
    EXPECT_LE(picture.max.y, above.y);
    if (i == 0) break;
    ASSERT_TRUE(app.Click("leftArr"));
    while (Menu().moving) app.Step();
    app.Step();
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, PreviewFraming,
                         ::testing::Values(Framing{"Reference", 1080, 2340}, Framing{"Short", 720, 1280},
                                           Framing{"Tall", 1440, 3200}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level the player picks is as large in the game's first view as its preview was: the
// preview's picture and the game's, once the game has opened, are within a few hundredths of each
// other in size (the side of a square of the same area), although the two cameras look from a little
// different directions and with different lenses.
TEST(PreviewFramingAndTheGame, TheGamesFirstViewOfALevelIsAsLargeAsItsPreview) {
  for (int index : {0, 7, 11, 21}) {
    SCOPED_TRACE(index);
    FlowHarness app;
    app.store().SetInt("currentLevel", index);
    OpenPastTheCover(app);
    app.Wait(0.5);
    const ScreenBox preview = LevelPicture(app, *Menu().levelPreview);
    ASSERT_TRUE(app.ClickInto("playBtn", "SampleScene"));
    app.Wait(3.2);  // the game's opening
    const ScreenBox game = LevelPicture(app, *ColDetector::colDetector->activeLevel);
    const float ratio = std::sqrt(preview.size().x * preview.size().y / (game.size().x * game.size().y));
    EXPECT_NEAR(ratio, 1, 0.06) << "preview " << preview.size().x << " x " << preview.size().y << ", game "
                                << game.size().x << " x " << game.size().y;
  }
}

}  // namespace
