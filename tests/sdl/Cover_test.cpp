// A plain rectangle of full opacity over the whole screen (the game's opening cover, the menu's,
// an advert) hides everything drawn before it: the scene under it is not drawn at all, and the
// picture is what drawing it would have given.
#include "tests/sdl/SdlTestKit.h"

#include <cstring>
#include <ostream>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace sdltest;

namespace {

struct CoverCase {
  const char* what;
  float alpha;
  glm::vec2 inset;  // reference units left open at each side
  const char* sprite;
  bool hides;
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.what; }

class Cover : public SceneFixture, public ::testing::WithParamInterface<CoverCase> {};

}  // namespace

TEST_P(Cover, HidesTheSceneOnlyWhenNothingOfItCouldShow) {
  const CoverCase& c = GetParam();
  const Color coverColor{0.2f, 0.6f, 0.4f, c.alpha};
  Open([&](Scene& s) {
    AddCamera(s, {0, 2, -6}, glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0)), 0, {0.9f, 0.9f, 0.9f, 1});
    s.CreateObject("Sun")->AddComponent<Light>()->shadowStrength = 1;
    AddCube(s, "Cube", {0, 0, 0}, Flat({0.9f, 0.3f, 0.1f, 1}, "lit"));
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* below = s.CreateObject("Below", canvas);
    below->AddComponent<RectTransform>()->sizeDelta = {400, 400};
    below->AddComponent<Image>()->color = {1, 1, 0, 1};
    GameObject* cover = s.CreateObject("Cover", canvas);
    auto* rect = cover->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = -2.0f * c.inset;
    auto* image = cover->AddComponent<Image>();
    image->color = coverColor;
    image->sprite = c.sprite;
    // Drawn over the cover: it still shows.
    GameObject* above = s.CreateObject("Above", canvas);
    auto* aboveRect = above->AddComponent<RectTransform>();
    aboveRect->anchorMin = aboveRect->anchorMax = {0.5f, 0.9f};
    aboveRect->sizeDelta = {300, 150};
    above->AddComponent<Image>()->color = {0, 0, 1, 1};
  });
  Step();
  gles::FrameStats stats;
  const gles::Picture picture = Draw(&stats);

  EXPECT_EQ(GlContext::Get().renderer->lastDrawList().batches.empty(), c.hides);
  if (c.hides) {
    // The cover and what lies over it, one draw call, and nothing else anywhere.
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(Distance(PixelAt(picture, kWidth / 2, kHeight / 2), ToRgb(coverColor)), 0);
    EXPECT_EQ(Distance(PixelAt(picture, 0, kHeight - 1), ToRgb(coverColor)), 0);
    EXPECT_EQ(Distance(PixelAt(picture, kWidth / 2, kHeight / 10), Rgb{0, 0, 255}), 0);
  } else {
    EXPECT_GT(stats.drawCalls, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Covers, Cover,
    ::testing::Values(CoverCase{"an opaque plain rectangle over the screen", 1, {0, 0}, "", true},
                      CoverCase{"one reaching past the screen", 1, {-50, -50}, "", true},
                      CoverCase{"one a little see-through", 0.99f, {0, 0}, "", false},
                      CoverCase{"one leaving a strip open", 1, {0, 30}, "", false},
                      CoverCase{"a rounded one, open at its corners", 1, {0, 0}, "rounded", false}));

// A cover with nothing over it is painted by clearing the frame to its colour: the same to the bit
// as drawing it, whatever the colour.
TEST_F(SceneFixture, ACoverAloneIsAClearOfItsColour) {
  const Color colours[] = {{0, 0, 0, 1},           {1, 1, 1, 1},         {0.5f, 0.25f, 0.75f, 1},
                           {1 / 3.0f, 0.1f, 0.9f, 1}, {0.57f, 0.52f, 0.75f, 1}, {0.002f, 0.998f, 0.4f, 1.5f}};
  for (const Color& colour : colours) {
    SCOPED_TRACE(std::to_string(colour.r) + " " + std::to_string(colour.g) + " " + std::to_string(colour.b));
    // Drawn once alone, once with a speck over its corner that makes it a draw.
    gles::Picture pictures[2];
    gles::FrameStats stats[2];
    for (int speck = 0; speck < 2; ++speck) {
      Restart();
      Open([&](Scene& s) {
        AddCamera(s, {0, 0, -6}, glm::quat(1, 0, 0, 0), 0, {0.9f, 0.9f, 0.9f, 1});
        AddCube(s, "Cube", {0, 0, 0}, Flat({0.9f, 0.3f, 0.1f, 1}, "lit"));
        GameObject* canvas = s.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* cover = s.CreateObject("Cover", canvas);
        auto* rect = cover->AddComponent<RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        cover->AddComponent<Image>()->color = colour;
        if (speck) {
          GameObject* o = s.CreateObject("Speck", canvas);
          auto* r = o->AddComponent<RectTransform>();
          r->anchorMin = r->anchorMax = {0, 0};
          r->pivot = {0, 0};
          r->sizeDelta = {60, 60};
          o->AddComponent<Image>()->color = {1, 0, 0, 1};
        }
      });
      Step();
      pictures[speck] = Draw(&stats[speck]);
    }
    EXPECT_EQ(stats[0].drawCalls, 0);
    EXPECT_EQ(stats[1].drawCalls, 1);
    int differing = 0;
    for (int y = 0; y < kHeight - 20; ++y)  // the speck lies in the bottom-left corner
      for (int x = 0; x < kWidth; ++x)
        differing += std::memcmp(pictures[0].At(x, y), pictures[1].At(x, y), 4) != 0;
    EXPECT_EQ(differing, 0);
  }
}
