// The skins screen: where the owned skins and their labels stand, choosing a skin, the camera
// move from skin to skin with its two phases, the swipe threshold, and the cover.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/ShopHarness.h"

using namespace platform;

namespace {

SkinsManagement& SkinsScreen() { return *SkinsManagement::instance; }

// The copies of skin templates in the scene, by name.
std::vector<std::string> SkinCopies(ShopHarness& h) {
  std::vector<std::string> names;
  for (const auto& root : h.engine().activeScene()->roots())
    if (root->name.rfind("Skin", 0) == 0 && root->name != "SkinsManagement") names.push_back(root->name);
  return names;
}

std::string LabelOf(ShopHarness& h, int skin) {
  return h.Find("allTexts" + std::to_string(skin))->child(1)->child(0)->GetComponent<Text>()->text;
}
bool Pressable(ShopHarness& h, int skin) {
  return h.Find("allTexts" + std::to_string(skin))->child(1)->GetComponent<Button>()->interactable;
}

float CameraX(ShopHarness& h) { return h.camera().transform().position().x; }

// A finger that goes down at x and drags sideways, one touch per frame.
void Drag(ShopHarness& h, const std::vector<float>& xs) {
  bool first = true;
  for (float x : xs) {
    h.Touch(first ? TouchPhase::Began : TouchPhase::Moved, x);
    first = false;
  }
}

}  // namespace

TEST(SkinsScreen, FreshStoreShowsTheClassicCubeChosenAndGoesNowhere) {
  ShopHarness h;
  h.store().SetString("avSkins", "10000000000");
  h.Open("Skins");
  EXPECT_EQ(SkinCopies(h), std::vector<std::string>{"Skin0"});
  EXPECT_EQ(h.Find("Skin0")->transform().position(), glm::vec3(0, 0, 0));
  EXPECT_EQ(h.Find("allTexts0")->transform().position(), glm::vec3(0, 2.5f, 0));
  EXPECT_TRUE(h.Active("allTexts0"));
  EXPECT_EQ(LabelOf(h, 0), "selected");
  EXPECT_FALSE(Pressable(h, 0));
  EXPECT_EQ(SkinsScreen().maxPos, 0);
  EXPECT_EQ(h.camera().transform().position(), glm::vec3(0, 1.25f, -5.3f));
  Drag(h, {600, 500});
  h.Wait(1);
  Drag(h, {400, 500});
  h.Wait(1);
  EXPECT_EQ(CameraX(h), 0);
  EXPECT_EQ(SkinsScreen().currentPos, 0);
}

TEST(SkinsScreen, OwnedSkinsStandThreeApartInIndexOrderUnderTheirLabels) {
  ShopHarness h;
  h.store().SetString("avSkins", "10010001000");
  h.store().SetInt("selectedSkin", 7);
  h.Open("Skins");
  EXPECT_EQ(SkinCopies(h), (std::vector<std::string>{"Skin0", "Skin3", "Skin7"}));
  const int skins[] = {0, 3, 7};
  for (int slot = 0; slot < 3; ++slot) {
    const int skin = skins[slot];
    EXPECT_EQ(h.Find("Skin" + std::to_string(skin))->transform().position(), glm::vec3(3.0f * slot, 0, 0));
    EXPECT_EQ(h.Find("allTexts" + std::to_string(skin))->transform().position(),
              glm::vec3(3.0f * slot, 2.5f, 0));
    EXPECT_EQ(LabelOf(h, skin), skin == 7 ? "selected" : "select");
    EXPECT_EQ(Pressable(h, skin), skin != 7);
  }
  for (int skin : {1, 2, 4, 5, 6, 8, 9, 10})
    EXPECT_FALSE(h.Active("allTexts" + std::to_string(skin))) << skin;
  EXPECT_EQ(SkinsScreen().maxPos, 2);
}

TEST(SkinsScreen, DamagedOwnershipStringsReadOnlyTheElevenSkins) {
  {
    ShopHarness h;
    h.store().SetString("avSkins", "1001");  // short: the rest reads as unowned
    h.Open("Skins");
    EXPECT_EQ(SkinCopies(h), (std::vector<std::string>{"Skin0", "Skin3"}));
    EXPECT_EQ(SkinsScreen().maxPos, 1);
  }
  ShopHarness h;
  h.store().SetString("avSkins", "100000000001111");  // extra characters stand for no skin
  h.Open("Skins");
  EXPECT_EQ(SkinCopies(h), std::vector<std::string>{"Skin0"});
  EXPECT_EQ(SkinsScreen().maxPos, 0);
}

// A store that owns no skin at all (emptied, all "0", or an integer under the key) still owns
// skin 0, the plain cube: the screen shows it, and swipes either way never take the camera off
// the first or the last skin into empty space.
TEST(SkinsScreen, SkinZeroIsAlwaysOwnedAndSwipesStayOnTheSkins) {
  const struct {
    const char* name;
    std::function<void(SettingsStore&)> save;
    std::vector<std::string> shown;
  } cases[] = {
      {"empty", [](SettingsStore& s) { s.SetString("avSkins", ""); }, {"Skin0"}},
      {"all zero", [](SettingsStore& s) { s.SetString("avSkins", "00000000000"); }, {"Skin0"}},
      {"an integer", [](SettingsStore& s) { s.SetInt("avSkins", 7); }, {"Skin0"}},
      {"skin 0 missing", [](SettingsStore& s) { s.SetString("avSkins", "01000000000"); }, {"Skin0", "Skin1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShopHarness h;
    c.save(h.store());
    h.Open("Skins");
    EXPECT_EQ(SkinCopies(h), c.shown);
    const int last = static_cast<int>(c.shown.size()) - 1;
    EXPECT_EQ(SkinsScreen().maxPos, last);
    EXPECT_TRUE(h.Active("allTexts0"));
    EXPECT_EQ(LabelOf(h, 0), "selected");
    // Three swipes towards the next skins, then five back.
    for (int i = 0; i < 3; ++i) {
      Drag(h, {700, 600});
      h.Wait(0.6);
      EXPECT_LE(SkinsScreen().currentPos, last);
    }
    EXPECT_EQ(SkinsScreen().currentPos, last);
    EXPECT_NEAR(CameraX(h), 3.0f * last, 1e-4f);
    for (int i = 0; i < 5; ++i) {
      Drag(h, {500, 600});
      h.Wait(0.6);
      EXPECT_GE(SkinsScreen().currentPos, 0);
    }
    EXPECT_EQ(SkinsScreen().currentPos, 0);
    EXPECT_NEAR(CameraX(h), 0, 1e-4f);
  }
}

TEST(SkinsScreen, SelectingSavesLogsAndRelabelsEveryControlHiddenOnesToo) {
  ShopHarness h;
  h.store().SetString("avSkins", "10010000000");
  h.Open("Skins");
  h.Wait(0.5);  // the cover has faded away
  Drag(h, {700, 600});  // on to skin 3, whose control a finger can reach only there
  h.Wait(1);
  h.TakeLog();
  ASSERT_TRUE(h.Click("SelectSkin3"));
  EXPECT_EQ(h.store().GetInt("selectedSkin"), 3);
  EXPECT_TRUE(ShopHarness::Contains(h.TakeLog(), "3"));
  for (int skin = 0; skin < 11; ++skin) {
    EXPECT_EQ(LabelOf(h, skin), skin == 3 ? "selected" : "select") << skin;
    EXPECT_EQ(Pressable(h, skin), skin != 3) << skin;
  }
}

TEST(SkinsScreen, CoverFadesAwayAndHidesItself) {
  ShopHarness h;
  h.Open("Skins");
  auto* cover = h.Get<CanvasGroup>("secondCanv");
  ASSERT_NE(cover, nullptr);
  EXPECT_FLOAT_EQ(cover->alpha, 1);
  EXPECT_TRUE(h.Active("secondCanv"));
  h.Wait(0.5);
  EXPECT_FALSE(cover->gameObject()->activeSelf());
  EXPECT_GT(cover->alpha, 0);  // no final value is written
  // Fading back in, for leaving, keeps it shown.
  SkinsScreen().StartCoroutine(SkinsScreen().FadeBG(0, 1));
  h.Wait(0.5);
  EXPECT_TRUE(cover->gameObject()->activeSelf());
}

namespace {

struct MoveCase {
  const char* name;
  float dt;
  std::vector<float> xs;  // camera x in the frame of the swipe and each frame after
};

class SkinsCameraMove : public ::testing::TestWithParam<MoveCase> {};

}  // namespace

TEST_P(SkinsCameraMove, BacksOffAFifthThenSwingsOntoTheNextSkin) {
  const MoveCase& c = GetParam();
  ShopHarness h(c.dt);
  h.store().SetString("avSkins", "11100000000");
  h.Open("Skins");
  h.Touch(TouchPhase::Began, 700);
  h.Touch(TouchPhase::Moved, 679);  // 21 pixels to the left: towards the next skin
  std::vector<float> xs{CameraX(h)};
  EXPECT_TRUE(SwipeDetectionSkins::moving);
  EXPECT_EQ(SkinsScreen().currentPos, 1);
  while (SwipeDetectionSkins::moving && xs.size() < 100) {
    h.Step();
    xs.push_back(CameraX(h));
  }
  ASSERT_EQ(xs.size(), c.xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-5f) << "frame " << i;
  EXPECT_EQ(xs.back(), 3.0f);  // exactly on the slot
}

// Frame times that add up exactly in binary, so every frame's place is known: phase two's first
// step (at the back-off point) comes in the frame in which phase one ends.
INSTANTIATE_TEST_SUITE_P(FrameTimes, SkinsCameraMove,
                         ::testing::Values(MoveCase{"Eighth", 0.125f, {0, -0.375f, -0.6f, 0.9f, 2.4f, 3}},
                                           MoveCase{"Quarter", 0.25f, {0, -0.6f, 2.4f, 3}},
                                           MoveCase{"Half", 0.5f, {0, -0.6f, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkinsCameraMove, AtSixtyFramesASecondItReachesTheBackOffPointAndTakesHalfASecond) {
  ShopHarness h;
  h.store().SetString("avSkins", "11000000000");
  h.Open("Skins");
  Drag(h, {700, 600});
  float lowest = CameraX(h);
  int frames = 0;
  while (SwipeDetectionSkins::moving && frames < 100) {
    h.Step();
    ++frames;
    lowest = std::min(lowest, CameraX(h));
    EXPECT_LE(CameraX(h), 3.0f);
  }
  EXPECT_NEAR(lowest, -0.6f, 1e-4f);
  EXPECT_NEAR(frames, 30, 1);  // 0.2 s and 0.3 s
  EXPECT_EQ(CameraX(h), 3.0f);
}

namespace {

struct SwipeCase {
  const char* name;
  std::vector<float> drag;  // finger x, first one where it goes down
  int slot;                 // where the camera ends, of three, starting at slot `start`
  int start = 0;
};

class SkinsSwipe : public ::testing::TestWithParam<SwipeCase> {};

}  // namespace

TEST_P(SkinsSwipe, MovesOnlyPastTheThresholdAndWithinTheSkins) {
  const SwipeCase& c = GetParam();
  ShopHarness h;
  h.store().SetString("avSkins", "11100000000");
  h.Open("Skins");
  for (int i = 0; i < c.start; ++i) {
    Drag(h, {700, 600});
    h.Wait(0.6);
  }
  ASSERT_EQ(SkinsScreen().currentPos, c.start);
  Drag(h, c.drag);
  h.Wait(0.6);
  EXPECT_EQ(SkinsScreen().currentPos, c.slot);
  EXPECT_NEAR(CameraX(h), 3.0f * c.slot, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Drags, SkinsSwipe,
                         ::testing::Values(SwipeCase{"ExactlyTwentyDoesNothing", {700, 680}, 0},
                                           SwipeCase{"JustPastTwentyMoves", {700, 679.5f}, 1},
                                           SwipeCase{"RightAtTheFirstSkinDoesNothing", {500, 600}, 0},
                                           SwipeCase{"LeftAtTheLastSkinDoesNothing", {700, 600}, 2, 2},
                                           SwipeCase{"RightGoesBack", {500, 600}, 1, 2},
                                           SwipeCase{
                                               "SmallStepsAddUpPastTheThreshold", {700, 690, 680, 670}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkinsSwipe, ADragDuringAMoveIsIgnoredAndKeepsWhereTheNextSwipeIsMeasuredFrom) {
  ShopHarness h;
  h.store().SetString("avSkins", "11100000000");
  h.Open("Skins");
  Drag(h, {700, 600});  // the move to slot 1 starts, measured from 600 from now on
  ASSERT_TRUE(SwipeDetectionSkins::moving);
  h.Touch(TouchPhase::Moved, 500);  // during the move: ignored
  EXPECT_EQ(SkinsScreen().currentPos, 1);
  h.Wait(0.6);
  ASSERT_FALSE(SwipeDetectionSkins::moving);
  // Measured from 600, not 500: 10 pixels left is not a swipe yet ...
  h.Touch(TouchPhase::Moved, 590);
  h.Wait(0.6);
  EXPECT_EQ(SkinsScreen().currentPos, 1);
  // ... and 30 pixels left is.
  h.Touch(TouchPhase::Moved, 570);
  h.Wait(0.6);
  EXPECT_EQ(SkinsScreen().currentPos, 2);
}

TEST(SkinsSwipe, AScreenLeftDuringAMoveDoesNotHoldSwipesBackOnTheNextVisit) {
  ShopHarness h;
  h.store().SetString("avSkins", "11100000000");
  h.Open("Skins");
  Drag(h, {700, 600});
  ASSERT_TRUE(SwipeDetectionSkins::moving);
  h.Load("MMenu");  // the move never finishes
  h.Touch(TouchPhase::Ended, 600);
  h.Load("Skins");
  EXPECT_FALSE(SwipeDetectionSkins::moving);
  Drag(h, {700, 600});
  h.Wait(0.6);
  EXPECT_EQ(SkinsScreen().currentPos, 1);
}

TEST(SkinsScreen, SkinsOnShowTurnThirtyDegreesASecondWhereTheyStand) {
  ShopHarness h;
  h.store().SetString("avSkins", "11000000000");
  h.Open("Skins");
  GameObject* skin = h.Find("Skin1");
  ASSERT_NE(skin, nullptr);
  const float before = skin->transform().eulerAngles().y;
  h.Wait(1);
  EXPECT_NEAR(skin->transform().eulerAngles().y - before, 30, 0.01f);
  EXPECT_EQ(skin->transform().eulerAngles().x, 0);
  EXPECT_EQ(skin->transform().position(), glm::vec3(3, 0, 0));
}

TEST(SkinsScreen, PagerDotsFollowTheSkinInViewAndHideForASingleSkin) {
  {
    ShopHarness h;
    h.store().SetString("avSkins", "10000000000");
    h.Open("Skins");
    h.Step();
    EXPECT_EQ(h.TextOf("Pager"), "");
  }
  ShopHarness h;
  h.store().SetString("avSkins", "10010001000");
  h.Open("Skins");
  h.Step();
  EXPECT_EQ(h.TextOf("Pager"), "\u25CF  \u25CB  \u25CB");
  Drag(h, {700, 600});
  h.Wait(0.6);
  EXPECT_EQ(h.TextOf("Pager"), "\u25CB  \u25CF  \u25CB");
}
