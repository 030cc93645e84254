// The level selection of the menu: where it opens, which arrows can be used, and how the
// previews slide, at several frame times.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "FlowHarness.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/MainMenu.h"

using namespace platform;

namespace {

MainMenu& Menu() { return *MainMenu::instance; }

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
  EXPECT_EQ(Menu().selectedLevel(), c.index);
  EXPECT_EQ(CubeMovement::activeLevel, c.index);
  EXPECT_EQ(app.Text("levelDisplay"), "Level: " + std::to_string(c.index + 1));
  ASSERT_NE(Menu().levelPreview(), nullptr);
  char name[16];
  std::snprintf(name, sizeof name, "Level%02d", c.index);
  EXPECT_EQ(Menu().levelPreview()->name, name);
  EXPECT_EQ(Menu().levelPreview()->transform().position(), glm::vec3(0));
  EXPECT_EQ(app.Interactable("leftArr"), c.left);
  EXPECT_EQ(app.Interactable("rightArr"), c.right);
  EXPECT_TRUE(app.Interactable("playBtn"));
  // The saved progress is read, never rewritten, even when it is out of range.
  if (c.saved) {
    EXPECT_EQ(app.store().GetInt("currentLevel"), *c.saved);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuOpensOn,
    ::testing::Values(OpenCase{std::nullopt, 0, false, false},  // a fresh installation
                      OpenCase{0, 0, false, false}, OpenCase{5, 5, true, false},
                      OpenCase{29, 29, true, false},
                      // An edited or damaged store, or one from a version with more levels: the
                      // nearest level there is.
                      OpenCase{40, 29, true, false}, OpenCase{-3, 0, false, false}),
    [](const auto& info) {
      const OpenCase& c = info.param;
      if (!c.saved) return std::string("absent");
      return *c.saved < 0 ? "minus" + std::to_string(-*c.saved) : "saved" + std::to_string(*c.saved);
    });

TEST(Menu, StepsBetweenUnlockedLevelsAndReadsTheSavedProgressEveryFrame) {
  FlowHarness app;
  app.store().SetInt("currentLevel", 5);
  app.Open();
  app.Step();
  ASSERT_TRUE(app.Click("leftArr"));
  while (Menu().moving()) app.Step();
  app.Step();
  EXPECT_EQ(Menu().selectedLevel(), 4);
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
  while (Menu().moving()) app.Step();
  EXPECT_EQ(Menu().selectedLevel(), 5);
  EXPECT_EQ(app.Text("levelDisplay"), "Level: 6");
}

TEST(Menu, AtTheLastLevelTheRightArrowStaysOffWhateverIsSaved) {
  FlowHarness app;
  app.store().SetInt("currentLevel", 28);
  app.Open();
  app.Step();
  app.store().SetInt("currentLevel", 35);  // more than there are
  app.Step();
  ASSERT_TRUE(app.Click("rightArr"));
  while (Menu().moving()) app.Step();
  app.Step();
  EXPECT_EQ(Menu().selectedLevel(), 29);
  EXPECT_FALSE(app.Interactable("rightArr"));
  EXPECT_FALSE(app.Click("rightArr"));
}

// --- the slide -------------------------------------------------------------------------------

class PreviewSlide : public ::testing::TestWithParam<float> {};

TEST_P(PreviewSlide, EndsExactlyInPlaceAndGivesTheControlsBackTheFrameAfter) {
  const float dt = GetParam();
  FlowHarness app(dt);
  app.store().SetInt("currentLevel", 5);
  app.Open();
  app.Step();
  const Ref<GameObject> leaving(Menu().levelPreview());

  ASSERT_TRUE(app.Click("leftArr"));  // to level 4: the old preview leaves towards +x
  const double pressed = app.time();
  const Ref<GameObject> arriving(Menu().levelPreview());
  ASSERT_TRUE(arriving);
  ASSERT_NE(arriving.get(), leaving.get());
  EXPECT_EQ(arriving->name, "Level04");
  EXPECT_TRUE(Menu().moving());

  float furthestBack = 0;  // the wind-up backs the leaving preview away from its way (-x)
  bool snappedBack = false;
  int frames = 0;
  while (Menu().moving() && frames < 1000) {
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
  ASSERT_FALSE(Menu().moving());
  EXPECT_LT(furthestBack, 0);
  EXPECT_GT(furthestBack, -1.5f);

  // Whatever the frame time, the incoming preview lands exactly on the origin and the leaving
  // one exactly 30 units away, if it is still there (it goes 1.6 s after the press).
  EXPECT_EQ(arriving->transform().position(), glm::vec3(0));
  if (leaving) {
    EXPECT_EQ(leaving->transform().position(), glm::vec3(30, 0, 0));
  }
  EXPECT_EQ(Menu().levelPreview(), arriving.get());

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
INSTANTIATE_TEST_SUITE_P(Menu, PreviewSlide, ::testing::Values(1.0f / 60, 1.0f / 30, 0.05f, 0.1f, 0.25f, 0.28f),
                         [](const auto& info) { return "dt" + std::to_string(int(std::lround(1000 * info.param))) + "ms"; });

TEST(Menu, TheLeavingPreviewGoesAboutATenthOfASecondAfterItsTravel) {
  FlowHarness app;
  app.store().SetInt("currentLevel", 5);
  app.Open();
  app.Step();
  const Ref<GameObject> leaving(Menu().levelPreview());
  ASSERT_TRUE(app.Click("leftArr"));
  const double pressed = app.time();
  while (Menu().moving()) app.Step();
  EXPECT_TRUE(leaving);
  EXPECT_EQ(leaving->transform().position().x, 30);
  while (leaving) app.Step();
  EXPECT_NEAR(app.time() - pressed, 1.6, 1.5 * app.dt());
}

}  // namespace
