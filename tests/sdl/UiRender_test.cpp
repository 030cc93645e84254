// The interface as drawn: images laid out from the 1080 x 2340 reference, picture shapes,
// labels that show their text, button looks and fade groups.
#include "tests/sdl/SdlTestKit.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace sdltest;

namespace {

const Color kBlack{0, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};
const Color kOrange{1, 0.5f, 0, 1};

struct Region {
  int x0, y0, x1, y1;  // pixels from the top-left, end exclusive
};

// The screen rectangle of a laid-out rectangle, in picture pixels from the top-left.
Region RegionOf(const RectTransform& rect, int height) {
  const PixelRect r = rect.screenRect();
  return {int(std::lround(r.x)), int(std::lround(height - r.y - r.height)), int(std::lround(r.x + r.width)),
          int(std::lround(height - r.y))};
}

int CountBright(const gles::Picture& p, const Region& in, bool inside) {
  int count = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const bool isIn = x >= in.x0 && x < in.x1 && y >= in.y0 && y < in.y1;
      if (isIn != inside) continue;
      const Rgb c = PixelAt(p, x, y);
      if (c.r + c.g + c.b > 600) ++count;
    }
  return count;
}

}  // namespace

class UiRender : public SceneFixture {
 protected:
  // A black camera background, a root canvas, and whatever `fill` puts on it.
  void OpenCanvas(std::function<void(Scene&, GameObject*)> fill) {
    Open([fill](Scene& s) {
      AddCamera(s, {0, 0, -10}, glm::quat(1, 0, 0, 0), 0, kBlack);
      GameObject* canvas = s.CreateObject("Canvas");
      canvas->AddComponent<RectTransform>();
      canvas->AddComponent<Canvas>();
      fill(s, canvas);
    });
  }

  // A rectangle anchored at `anchor` of the reference screen, of `size` reference units.
  static GameObject* Rect(Scene& s, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size) {
    GameObject* o = s.CreateObject(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->sizeDelta = size;
    return o;
  }

  static Text* Label(Scene& s, GameObject* parent, const std::string& text, float size = 160) {
    GameObject* o = Rect(s, parent, "Label", {0.5f, 0.75f}, {900, 400});
    auto* label = o->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = kWhite;
    return label;
  }

  const RectTransform& RectOf(const std::string& name) { return *engine->Find(name)->GetComponent<RectTransform>(); }
};

TEST_F(UiRender, ImagesAreLaidOutFromTheReferenceScreen) {
  OpenCanvas([](Scene& s, GameObject* canvas) {
    Rect(s, canvas, "Box", {0.25f, 0.75f}, {270, 585})->AddComponent<Image>()->color = kOrange;
  });
  Step();
  const gles::Picture picture = Draw();
  // The reference is 1080 x 2340; this screen is a sixth of it: 45 x 97.5 pixels centred at
  // (45, 97.5) from the top-left.
  EXPECT_EQ(Distance(PixelAt(picture, 45, 97), ToRgb(kOrange)), 0);
  EXPECT_EQ(Distance(PixelAt(picture, 24, 51), ToRgb(kOrange)), 0);
  EXPECT_EQ(Distance(PixelAt(picture, 66, 144), ToRgb(kOrange)), 0);
  for (auto [x, y] : {std::pair{20, 97}, {70, 97}, {45, 46}, {45, 149}, {135, 292}})
    EXPECT_EQ(Distance(PixelAt(picture, x, y), ToRgb(kBlack)), 0) << x << "," << y;
}

TEST_F(UiRender, ALabelShowsItsText) {
  OpenCanvas([](Scene& s, GameObject* canvas) { Label(s, canvas, "88"); });
  Step();
  const gles::Picture picture = Draw();
  const Region box = RegionOf(RectOf("Label"), kHeight);
  const int ink = CountBright(picture, box, true);
  EXPECT_GT(ink, 100);
  EXPECT_EQ(CountBright(picture, box, false), 0);  // nothing outside its rectangle
  // White text: the brightest pixels are the label's own colour.
  bool white = false;
  for (int y = box.y0; y < box.y1 && !white; ++y)
    for (int x = box.x0; x < box.x1 && !white; ++x) white = Distance(PixelAt(picture, x, y), {255, 255, 255}) < 6;
  EXPECT_TRUE(white);
}

TEST_F(UiRender, MoreTextMeansMoreInk) {
  int ink[3] = {0, 0, 0};
  const char* texts[3] = {"", "1", "1111"};
  for (int k = 0; k < 3; ++k) {
    Restart();
    OpenCanvas([&](Scene& s, GameObject* canvas) { Label(s, canvas, texts[k]); });
    Step();
    const gles::Picture picture = Draw();
    ink[k] = CountBright(picture, RegionOf(RectOf("Label"), kHeight), true);
  }
  EXPECT_EQ(ink[0], 0);
  EXPECT_GT(ink[1], 20);
  EXPECT_GT(ink[2], 3 * ink[1]);
}

TEST_F(UiRender, ALabelFollowsItsAlignment) {
  double centre[2] = {0, 0};
  const TextAnchor anchors[2] = {TextAnchor::MiddleLeft, TextAnchor::MiddleRight};
  for (int k = 0; k < 2; ++k) {
    Restart();
    OpenCanvas([&](Scene& s, GameObject* canvas) { Label(s, canvas, "7")->alignment = anchors[k]; });
    Step();
    const gles::Picture picture = Draw();
    double sum = 0, count = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        if (const Rgb c = PixelAt(picture, x, y); c.r + c.g + c.b > 600) sum += x, ++count;
    ASSERT_GT(count, 0);
    centre[k] = sum / count;
  }
  EXPECT_LT(centre[0], kWidth * 0.35);
  EXPECT_GT(centre[1], kWidth * 0.65);
}

TEST_F(UiRender, RoundPicturesLeaveTheirCornersEmpty) {
  OpenCanvas([](Scene& s, GameObject* canvas) {
    Rect(s, canvas, "Round", {0.5f, 0.5f}, {600, 600})->AddComponent<Image>()->sprite = "circle";
    Rect(s, canvas, "Plain", {0.5f, 0.15f}, {600, 300})->AddComponent<Image>();
  });
  Step();
  const gles::Picture picture = Draw();
  const Region round = RegionOf(RectOf("Round"), kHeight);
  const Region plain = RegionOf(RectOf("Plain"), kHeight);
  const int cx = (round.x0 + round.x1) / 2, cy = (round.y0 + round.y1) / 2;
  EXPECT_EQ(Distance(PixelAt(picture, cx, cy), {255, 255, 255}), 0);
  EXPECT_EQ(Distance(PixelAt(picture, round.x0 + 2, round.y0 + 2), {0, 0, 0}), 0);
  EXPECT_EQ(Distance(PixelAt(picture, plain.x0 + 1, plain.y0 + 1), {255, 255, 255}), 0);
}

struct IconCase {
  const char* sprite;
  std::vector<glm::vec2> ink;    // points of the icon's box, -1 to 1 each way, y up
  std::vector<glm::vec2> blank;
  // Lines through solid parts of the icon, every pixel on them fully covered: a shape put
  // together from pieces must not show where they meet.
  std::vector<std::pair<glm::vec2, glm::vec2>> solid = {};
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.sprite; }

class Icons : public UiRender, public ::testing::WithParamInterface<IconCase> {};

TEST_P(Icons, AreDrawnAsTheirShapes) {
  const IconCase c = GetParam();
  OpenCanvas([&](Scene& s, GameObject* canvas) {
    Rect(s, canvas, "Icon", {0.5f, 0.5f}, {900, 900})->AddComponent<Image>()->sprite = c.sprite;
  });
  Step();
  const gles::Picture picture = Draw();
  const Region r = RegionOf(RectOf("Icon"), kHeight);
  auto at = [&](glm::vec2 p) {
    const float x = float(r.x0 + r.x1) / 2 + p.x * float(r.x1 - r.x0) / 2;
    const float y = float(r.y0 + r.y1) / 2 - p.y * float(r.y1 - r.y0) / 2;
    return PixelAt(picture, int(x), int(y));
  };
  for (glm::vec2 p : c.ink) EXPECT_GT(at(p).r, 200) << c.sprite << " should cover " << p.x << "," << p.y;
  for (glm::vec2 p : c.blank) EXPECT_LT(at(p).r, 50) << c.sprite << " should leave " << p.x << "," << p.y;
  for (auto [from, to] : c.solid) {
    const int steps = 4 * (r.x1 - r.x0);  // finer than a pixel
    int thin = 0;
    for (int i = 0; i <= steps; ++i)
      if (at(from + (to - from) * (float(i) / float(steps))).r < 250) ++thin;
    EXPECT_EQ(thin, 0) << c.sprite << " has a seam on the line from " << from.x << "," << from.y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    UiRender, Icons,
    ::testing::Values(
        // Two bars with a gap between them.
        IconCase{"pause", {{-0.3f, 0}, {0.3f, 0.4f}}, {{0, 0}, {-0.3f, 0.8f}}},
        // A frame round an empty middle, where the view label sits.
        IconCase{"view", {{0.68f, 0}, {0, -0.68f}}, {{0, 0}, {0.4f, 0.4f}, {0.95f, 0.95f}}},
        // A cell and its four neighbours.
        IconCase{"rotator", {{0.5f, 0}, {-0.5f, 0}, {0, 0.5f}, {0, -0.5f}}, {{0.5f, 0.5f}, {0, 0}}},
        // An arrow up from the ground.
        IconCase{"forklift", {{0, 0}, {0, 0.5f}, {0.5f, -0.68f}}, {{0.5f, 0}, {-0.5f, 0.6f}}},
        // A cube with an arrow running round it: the cube's faces, the ring at its front and its
        // left end, the arrowhead at its right end; clear between the cube and the ring.
        IconCase{"axis",
                 {{-0.2f, 0}, {0, 0.35f}, {0, -0.52f}, {-0.88f, -0.12f}, {0.765f, 0.095f}},
                 {{0, -0.4f}, {0, 0.9f}, {0.9f, 0.9f}, {0, -0.85f}}},
        IconCase{"star", {{0, 0}, {0, 0.7f}}, {{0.8f, -0.8f}, {-0.8f, 0.8f}}},
        IconCase{"strike", {{0, 0}, {0.5f, 0.5f}}, {{0.5f, -0.5f}, {-0.5f, 0.5f}}},
        // A speaker: its body, a box and a cone widening to the right, and two waves. The
        // cone is solid across, its diagonal included.
        IconCase{"sound",
                 {{-0.5f, 0}, {0, 0}},
                 {{0.8f, 0.8f}, {-0.8f, -0.8f}},
                 {{{-0.358f, 0.125f}, {-0.022f, -0.475f}},
                  {{-0.358f, -0.125f}, {-0.022f, 0.475f}},
                  {{-0.6f, 0}, {-0.02f, 0}}}},
        // The navigation tabs: an outline at rest, the same shape filled when focused.
        IconCase{
            "home", {{0.58f, -0.3f}, {0, 0.82f}, {0.15f, -0.5f}}, {{0.35f, -0.1f}, {0, -0.5f}, {0.9f, 0.9f}}},
        IconCase{"homeAlt", {{0.35f, -0.1f}, {0, 0.5f}}, {{0, -0.5f}, {0.9f, 0.9f}}},
        IconCase{"shop", {{0.68f, -0.2f}, {0, 0.64f}}, {{0, -0.3f}, {0.9f, 0.9f}}},
        IconCase{"shopAlt", {{0, -0.5f}, {0.4f, 0}, {0, 0.64f}}, {{0, -0.18f}, {0.9f, 0.9f}}},
        IconCase{"skins", {{0.8f, 0}, {0, -0.4f}}, {{0.4f, -0.4f}, {0.95f, 0.95f}}},
        IconCase{"skinsAlt", {{0.4f, -0.4f}, {0.3f, 0.5f}}, {{0, -0.4f}, {0.95f, 0.95f}}},
        // The hints' hand: first finger up, its outline and its inside; and the pointer's tips.
        IconCase{"finger", {{-0.12f, 0.6f}, {-0.12f, 0.77f}, {0.1f, -0.4f}}, {{0.5f, 0.6f}, {-0.7f, 0.7f}}},
        IconCase{"fingerFill", {{0.1f, -0.4f}, {-0.12f, 0.5f}}, {{-0.12f, 0.77f}, {0.5f, 0.6f}}},
        IconCase{"pointerDown", {{0, 0.3f}, {0, -0.5f}}, {{0, 0.8f}, {0.7f, -0.5f}}},
        IconCase{"pointerUp", {{0, -0.3f}, {0, 0.5f}}, {{0, -0.8f}, {0.7f, 0.5f}}},
        IconCase{"pointerDownFill", {{0, 0.3f}, {0, -0.4f}}, {{0, -0.7f}, {0.7f, 0.5f}}},
        IconCase{"pointerUpFill", {{0, -0.3f}, {0, 0.4f}}, {{0, 0.7f}, {0.7f, -0.5f}}},
        // A coin: a disc with an engraved ring.
        IconCase{"coin", {{0, 0}, {0.8f, 0}}, {{0.66f, 0}, {0.95f, 0.95f}}},
        // A picture this backend doesn't have is a plain rectangle.
        IconCase{"no such picture", {{0.95f, 0.95f}, {0, 0}}, {}}),
    [](const auto& info) {
      std::string name = info.param.sprite;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST_F(UiRender, ButtonsLookPressedAndUnusable) {
  // Three equal white buttons: one as it is, one pressed, one that can't be used.
  OpenCanvas([](Scene& s, GameObject* canvas) {
    const char* names[3] = {"Normal", "Pressed", "Unusable"};
    for (int i = 0; i < 3; ++i) {
      GameObject* o = Rect(s, canvas, names[i], {0.2f + 0.3f * float(i), 0.5f}, {250, 250});
      o->AddComponent<Image>();
      o->AddComponent<Button>();
    }
  });
  Step();
  engine->Find("Pressed")->GetComponent<Button>()->pressed = true;
  engine->Find("Unusable")->GetComponent<Button>()->interactable = false;
  const gles::Picture picture = Draw();
  auto centre = [&](const char* name) {
    const Region r = RegionOf(RectOf(name), kHeight);
    return PixelAt(picture, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
  };
  const Rgb normal = centre("Normal"), pressed = centre("Pressed"), unusable = centre("Unusable");
  EXPECT_EQ(Distance(normal, {255, 255, 255}), 0);
  EXPECT_LT(pressed.r, normal.r - 30);  // darker while pressed
  EXPECT_GT(pressed.r, 150);            // but still clearly the button
  EXPECT_LT(unusable.r, pressed.r - 30);  // faded towards the background when unusable
}

TEST_F(UiRender, FadeGroupsMultiplyWhatIsBelowThem) {
  float level[3] = {0, 0, 0};
  const float alphas[3] = {0, 0.5f, 1};
  for (int k = 0; k < 3; ++k) {
    Restart();
    OpenCanvas([&](Scene& s, GameObject* canvas) {
      GameObject* panel = Rect(s, canvas, "Panel", {0.5f, 0.5f}, {900, 900});
      panel->AddComponent<CanvasGroup>()->alpha = alphas[k];
      GameObject* inner = Rect(s, panel, "Inner", {0.5f, 0.5f}, {600, 600});
      inner->AddComponent<Image>()->color = kWhite;
      Label(s, panel, "8")->gameObject()->GetComponent<RectTransform>()->anchorMin = {0.5f, 0.9f};
    });
    Step();
    const gles::Picture picture = Draw();
    level[k] = float(PixelAt(picture, kWidth / 2, kHeight / 2).r);
  }
  EXPECT_EQ(level[0], 0);
  EXPECT_NEAR(level[1], 128, 3);
  EXPECT_EQ(level[2], 255);
}

TEST_F(UiRender, TheInterfaceLiesOverTheScene) {
  OpenCanvas([](Scene& s, GameObject* canvas) {
    AddCube(s, "Block", {0, 0, 0}, Flat(Color{0, 1, 0, 1}));
    Rect(s, canvas, "Cover", {0.5f, 0.5f}, {1080, 2340})->AddComponent<Image>()->color = kOrange;
  });
  Step();
  EXPECT_EQ(Distance(PixelAt(Draw(), kWidth / 2, kHeight / 2), ToRgb(kOrange)), 0);
}
