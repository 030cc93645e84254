// The game scene's palette walk and the control buttons' readable colour.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Scripts/ColorManager2.h"
#include "Scripts/DynamicButtonColor.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// A quarter of a second is exact in binary: 60 frames make the palette's 15 seconds exactly.
constexpr float kDt = 0.25f;

void ExpectColor(Color actual, Color expected, const char* what, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
  EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// A scene with a main camera and the palette's materials, image and labels.
struct PaletteScene : ::testing::Test {
  Engine engine;
  Camera* camera = nullptr;
  ColorManager2* palette = nullptr;
  std::shared_ptr<Material> fog = std::make_shared<Material>("block");
  std::shared_ptr<Material> hollow = std::make_shared<Material>("hollow");
  std::shared_ptr<Material> background = std::make_shared<Material>("unlit");
  Image* fade = nullptr;
  Text *text1 = nullptr, *text2 = nullptr, *btn1 = nullptr, *btn2 = nullptr, *btn3 = nullptr;

  void SetUp() override {
    engine.scenes().Register("Game", [](Scene&) {});
    ASSERT_TRUE(engine.OpenScene("Game"));
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = {0.3f, 0.3f, 0.3f, 1};
    fade = engine.CreateObject("fade")->AddComponent<Image>();
    text1 = engine.CreateObject("t1")->AddComponent<Text>();
    text2 = engine.CreateObject("t2")->AddComponent<Text>();
    btn1 = engine.CreateObject("b1")->AddComponent<Text>();
    btn2 = engine.CreateObject("b2")->AddComponent<Text>();
    btn3 = engine.CreateObject("b3")->AddComponent<Text>();
  }
  void TearDown() override { ColorManager2::ResetStatics(); }

  void Make(std::vector<Color> fogColors, std::vector<Color> cubeColors, int index = 0) {
    palette = engine.CreateObject("GameManager")->AddComponent<ColorManager2>();
    palette->fogColors = std::move(fogColors);
    palette->cubeColors = std::move(cubeColors);
    palette->index = index;
    palette->fogMaterial = fog;
    palette->hollowMaterial = hollow;
    palette->backgroundMaterial = background;
    palette->levelFinishedFade = fade;
    palette->levelFinishedText = text1;
    palette->levelFinishedText2 = text2;
    palette->btntext1 = btn1;
    palette->btntext2 = btn2;
    palette->btntext3 = btn3;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
  int StoredIndex() { return engine.store().GetInt("index"); }
  // The five colours that travel with the palette, as they stand.
  void ExpectShowing(Color fogColor, Color cubeColor, const char* what) {
    ExpectColor(fog->GetColor("_ColorLow"), fogColor, what);
    ExpectColor(fog->GetColor("_ColorHigh"), cubeColor, what);
    ExpectColor(fog->GetColor("_ColorY"), WithAlpha(cubeColor, 0.3f), what);
    ExpectColor(hollow->GetColor("_ColorLow"), fogColor, what);
    ExpectColor(camera->backgroundColor, fogColor, what);
  }
};

const Color kRed{0.8f, 0.2f, 0.2f, 1}, kGreen{0.2f, 0.7f, 0.3f, 1}, kBlue{0.2f, 0.3f, 0.9f, 1};
const Color kCream{0.9f, 0.9f, 0.8f, 1}, kSand{0.8f, 0.7f, 0.5f, 1}, kMint{0.6f, 0.9f, 0.7f, 1};

}  // namespace

TEST_F(PaletteScene, ThreeEntriesEveryFifteenSecondsThenBackToTheFirst) {
  Make({kRed, kGreen, kBlue}, {kCream, kSand, kMint});
  const struct {
    double at;  // seconds after the first frame
    Color fog, cube;
    int stored;
  } arrivals[] = {{0, kRed, kCream, 1}, {15, kGreen, kSand, 2}, {30, kBlue, kMint, 3}, {45, kRed, kCream, 1}};
  Step();  // the first frame snaps to entry 0 at once
  const double start = engine.time().time;
  for (const auto& a : arrivals) {
    while (engine.time().time - start < a.at - 1e-9) Step();
    SCOPED_TRACE(a.at);
    ExpectShowing(a.fog, a.cube, "on arrival");
    EXPECT_EQ(StoredIndex(), a.stored);
    EXPECT_FLOAT_EQ(palette->timeLeft, 15);
  }
}

TEST_F(PaletteScene, TheFirstFrameSnapsToTheStartingEntryNotTheOneBefore) {
  Make({kRed, kGreen, kBlue}, {kCream, kSand, kMint}, 2);
  Step();
  ExpectShowing(kBlue, kMint, "first frame");
  EXPECT_EQ(StoredIndex(), 3);
  Step();
  EXPECT_EQ(palette->index, 0);  // past the last entry: the next one approached is entry 0
}

TEST_F(PaletteScene, BetweenTwoEntriesTheColoursTravelAtAnEvenPace) {
  Make({kRed, kGreen}, {kCream, kSand});
  Step();
  // A third of the way and half way to entry 1.
  const struct {
    int frames;
    float share;
  } marks[] = {{20, 1.0f / 3}, {10, 0.5f}};
  for (const auto& m : marks) {
    Step(m.frames);
    SCOPED_TRACE(m.share);
    ExpectShowing(Color::Lerp(kRed, kGreen, m.share), Color::Lerp(kCream, kSand, m.share), "between");
    EXPECT_EQ(StoredIndex(), 1);  // nothing stored on the way
  }
}

TEST_F(PaletteScene, DerivedColoursFollowTheBackgroundUnclamped) {
  // A pure red background: one more step of saturation takes it past 1, and it is kept so.
  const Color red{0.9f, 0, 0, 1};
  Make({red}, {kCream});
  Step();
  ExpectColor(fade->color, red, "level-end screen");
  EXPECT_FLOAT_EQ(palette->H, 0);
  EXPECT_FLOAT_EQ(palette->S, 1);
  EXPECT_FLOAT_EQ(palette->V, 0.9f);
  ExpectColor(background->GetColor("_ColorLow"), red, "background low");
  // Hue 0, saturation 1.02, value 0.86: green and blue come out below zero.
  ExpectColor(background->GetColor("_ColorHigh"), {0.86f, 0.86f * (1 - 1.02f), 0.86f * (1 - 1.02f), 1},
              "background high");
  ExpectColor(text1->color, {0.8f, 0.8f * (1 - 1.1f), 0.8f * (1 - 1.1f), 1}, "level-end text");
  EXPECT_LT(text1->color.g, 0);
  EXPECT_EQ(text2->color, text1->color);
  for (Text* t : {btn1, btn2, btn3}) ExpectColor(t->color, red, "button label");
}

TEST_F(PaletteScene, HollowBlocksKeepTheirDarkFrameAndTakeTheFog) {
  hollow->SetColor("_ColorHigh", {1, 1, 1, 1});
  Make({kGreen}, {kSand});
  Step();
  ExpectColor(hollow->GetColor("_ColorHigh"), {0, 0, 0, 1}, "high");
  ExpectColor(hollow->GetColor("_ColorX"), {0, 0, 0, 1}, "x");
  ExpectColor(hollow->GetColor("_ColorY"), {0.1f, 0.1f, 0.1f, 1}, "y");
  ExpectColor(hollow->GetColor("_ColorLow"), kGreen, "low");
}

TEST_F(PaletteScene, AnEmptyPaletteLeavesTheSceneAsItIsAndStillDerives) {
  Make({}, {});
  Step(3);
  ExpectColor(camera->backgroundColor, {0.3f, 0.3f, 0.3f, 1}, "background");
  ExpectColor(btn1->color, {0.3f, 0.3f, 0.3f, 1}, "label");
  EXPECT_FALSE(engine.store().HasKey("index"));
}

// --- the buttons -------------------------------------------------------------------------------

struct ButtonColour : PaletteScene {
  DynamicButtonColor* buttons = nullptr;
  std::vector<Image*> images;
  void MakeButtons(int count = 3) {
    buttons = engine.CreateObject("Buttons")->AddComponent<DynamicButtonColor>();
    for (int i = 0; i < count; ++i) {
      images.push_back(engine.CreateObject("button" + std::to_string(i + 1))->AddComponent<Image>());
      images.back()->color = {0.5f, 0.5f, 0.5f, 0.92f};
      buttons->buttons.emplace_back(images.back());
    }
  }
};

TEST_F(ButtonColour, BlackFromHalfBrightnessWhiteBelow) {
  const float justBelow = std::nextafter(0.5f, 0.0f);
  const struct {
    float value;
    Color expected;
  } cases[] = {{0.0f, {1, 1, 1, 1}},  {justBelow, {1, 1, 1, 1}}, {0.5f, {0, 0, 0, 1}},
               {0.75f, {0, 0, 0, 1}}, {1.0f, {0, 0, 0, 1}},      {0.3f, {1, 1, 1, 1}}};
  MakeButtons();
  for (const auto& c : cases) {
    // A blue of that value: brightness, not lightness, decides.
    camera->backgroundColor = {c.value * 0.2f, c.value * 0.4f, c.value, 1};
    Step();
    SCOPED_TRACE(c.value);
    for (Image* image : images) EXPECT_EQ(image->color, c.expected);
    EXPECT_EQ(buttons->btnColor, c.expected);
  }
}

TEST_F(ButtonColour, StartMakesThemWhiteThenTheFirstButtonDecidesForAll) {
  MakeButtons();
  camera->backgroundColor = {0.9f, 0.9f, 0.9f, 1};
  camera->gameObject()->tag = "";  // no main camera: only the start step has an effect
  Step();
  for (Image* image : images) EXPECT_EQ(image->color, (Color{1, 1, 1, 1}));
  camera->gameObject()->tag = "MainCamera";

  // The first button already of the right colour: the others are not touched, whatever they are.
  images[0]->color = {0, 0, 0, 1};
  images[1]->color = {1, 0, 0, 1};
  Step();
  EXPECT_EQ(images[1]->color, (Color{1, 0, 0, 1}));
  // Off by more than the tolerance: all of them are set.
  images[0]->color = {0.001f, 0, 0, 1};
  Step();
  for (Image* image : images) EXPECT_EQ(image->color, (Color{0, 0, 0, 1}));
}
