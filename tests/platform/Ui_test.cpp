// The interface model: rectangle layout on different screens, fade groups, and taps and queued
// clicks reaching buttons.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/objects/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// Step hands this same duration to the engine for each frame it runs, so the tests count frames
// and never measure real time.
constexpr float kDt = 1.0f / 60.0f;

// The safe area is the whole screen here. The layout case about a safe-area frame passes its
// insets as anchor fractions instead.
EngineConfig ScreenOf(int width, int height) {
  EngineConfig config;
  config.screenWidth = width;
  config.screenHeight = height;
  config.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  return config;
}

// An engine with an empty scene and one full-screen canvas.
struct UiScene {
  // The engine keeps the objects and components made below. The raw pointers handed out by this
  // helper are therefore usable only while the UiScene lives and the object has not been
  // destroyed.
  Engine engine;
  GameObject* canvas = nullptr;

  // The scene is registered under its name before it is opened by that name, and its builder does
  // nothing, so the canvas made afterwards is the first object in it. The default screen matches
  // the canvas's default reference of 1080 x 2340, which makes one canvas unit one pixel.
  explicit UiScene(EngineConfig config = ScreenOf(1080, 2340)) : engine(std::move(config)) {
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.OpenScene("Empty");
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
  }

  // A null parent means the canvas itself. The fields are only stored here: screenRect() has no
  // meaningful value until a frame or an explicit Layout has run. With equal anchors sizeDelta is
  // the size itself; with anchors apart it is added to the span between them, so negative values
  // make margins.
  RectTransform* Rect(const std::string& name, GameObject* parent, glm::vec2 anchorMin,
                      glm::vec2 anchorMax, glm::vec2 sizeDelta, glm::vec2 anchoredPosition = {0, 0},
                      glm::vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = engine.CreateObject(name, parent ? parent : canvas);
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->sizeDelta = sizeDelta;
    r->anchoredPosition = anchoredPosition;
    r->pivot = pivot;
    return r;
  }

  // A 200 x 100 button with an image, centred on the point (in canvas units from the centre).
  Button* MakeButton(const std::string& name, int* clicks, GameObject* parent = nullptr,
                     glm::vec2 at = {0, 0}) {
    // On the default screen a button at {0, 0} covers x 440 to 640 and y 1120 to 1220, which is
    // what the tap offsets further down are measured against. A null counter leaves the button
    // without a handler. The counter is held by pointer, so it must still exist when a click
    // arrives.
    RectTransform* r = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, at);
    r->gameObject()->AddComponent<Image>();
    auto* b = r->gameObject()->AddComponent<Button>();
    if (clicks) b->AddListener([clicks] { ++*clicks; });
    return b;
  }

  // This only puts the touch into the engine's input; nothing reacts until the next frame runs.
  // Points are in screen pixels, with y growing upwards from the bottom edge.
  void Touch(TouchPhase phase, glm::vec2 at, int finger = 0) {
    engine.input().touches.push_back({finger, at, phase});
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // Press and release go into separate frames, so the interface sees the finger down before it
  // sees it lifted. A tap therefore always costs two frames, which matters to tests that count
  // them.
  void Tap(glm::vec2 at, glm::vec2 releaseAt) {
    Touch(TouchPhase::Began, at);
    Step();
    Touch(TouchPhase::Ended, releaseAt);
    Step();
  }
};

// The tolerance of a thousandth of a pixel absorbs float rounding from scales such as 720 / 1080,
// which have no exact binary value.
void ExpectRect(const PixelRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

// Half of 1080 x 2340, so it is the centre only for scenes built with the default screen.
const glm::vec2 kCentre1080{540, 1170};

}  // namespace

// --- layout ---------------------------------------------------------------------------------

struct LayoutCase {
  // The input sizes and positions are in canvas units, while the expected rectangle is in screen
  // pixels measured from the bottom-left corner.
  const char* what;
  int screenW, screenH;
  glm::vec2 anchorMin, anchorMax, sizeDelta, anchoredPosition, pivot;
  PixelRect expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the description in place of the
// raw bytes of the struct. It has to stay in the same namespace as the type.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

// The rectangle is checked in pixels and then again through size(), which is in canvas units. On a
// 720-wide screen the scale is 2/3, so a size of 300 units has to come out as 200 pixels.
TEST_P(RectLayout, PlacesRectangleInScreenPixels) {
  const LayoutCase& c = GetParam();
  UiScene ui(ScreenOf(c.screenW, c.screenH));
  RectTransform* r = ui.Rect("r", nullptr, c.anchorMin, c.anchorMax, c.sizeDelta, c.anchoredPosition, c.pivot);
  ui.Step();
  ExpectRect(r->screenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
  // The size in canvas units is the pixel size over the canvas scale.
  const float scale = ui.canvas->GetComponent<Canvas>()->ScaleFactor(c.screenW, c.screenH);
  EXPECT_NEAR(r->size().x * scale, c.expected.width, 1e-3f);
  EXPECT_NEAR(r->size().y * scale, c.expected.height, 1e-3f);
}

// Three cases by hand. Margins: 1080 - 100 = 980 wide, and the centred pivot splits the rest into
// 50 on either side. Inset corner: the pivot {1, 1} puts the top-right corner at (1080 - 20, 2340
// - 30), and taking off 200 x 100 gives (860, 2210). Taller phone: 300 units at 2/3 are 200
// pixels, so x is (720 - 200) / 2 = 260 and y is (1600 - 200) / 2 = 700.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    ::testing::Values(
        LayoutCase{"fixed size in the middle", 1080, 2340, {.5f, .5f}, {.5f, .5f}, {1000, 1000}, {0, 0}, {.5f, .5f},
                   {40, 670, 1000, 1000}},
        LayoutCase{"fixed size, half-size screen", 540, 1170, {.5f, .5f}, {.5f, .5f}, {1000, 1000}, {0, 0}, {.5f, .5f},
                   {20, 335, 500, 500}},
        LayoutCase{"fills the screen", 1080, 2340, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {.5f, .5f}, {0, 0, 1080, 2340}},
        LayoutCase{"fills a narrower screen", 720, 1600, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {.5f, .5f}, {0, 0, 720, 1600}},
        LayoutCase{"stretched with margins", 1080, 2340, {0, 0}, {1, 1}, {-100, -200}, {0, 0}, {.5f, .5f},
                   {50, 100, 980, 2140}},
        LayoutCase{"stretched with margins, half-size", 540, 1170, {0, 0}, {1, 1}, {-100, -200}, {0, 0}, {.5f, .5f},
                   {25, 50, 490, 1070}},
        LayoutCase{"top-right corner, inset", 1080, 2340, {1, 1}, {1, 1}, {200, 100}, {-20, -30}, {1, 1},
                   {860, 2210, 200, 100}},
        LayoutCase{"top-right corner, half-size", 540, 1170, {1, 1}, {1, 1}, {200, 100}, {-20, -30}, {1, 1},
                   {430, 1105, 100, 50}},
        LayoutCase{"bar along the bottom", 1080, 2340, {0, 0}, {1, 0}, {0, 300}, {0, 0}, {.5f, 0}, {0, 0, 1080, 300}},
        LayoutCase{"width-matched on a taller phone", 720, 1600, {.5f, .5f}, {.5f, .5f}, {300, 300}, {0, 0},
                   {.5f, .5f}, {260, 700, 200, 200}},
        LayoutCase{"safe-area frame", 1080, 2340, {0, 90.0f / 2340}, {1, 2240.0f / 2340}, {0, 0}, {0, 0}, {.5f, .5f},
                   {0, 90, 1080, 2150}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "fixed
      // size in the middle" becomes "fixed_size_in_the_middle". The names must also be unique, so
      // two descriptions may not differ in punctuation alone.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// The scale is the width ratio to the power (1 - match) times the height ratio to the power match.
// The 2160 x 1170 row tells this from a plain average: its ratios 2 and 0.5 blend to 1
// geometrically, but would average to 1.25.
TEST(CanvasScale, FollowsWidthByDefaultAndBlendsGeometrically) {
  struct Case {
    int w, h;
    float match, expected;
  } cases[] = {
      {1080, 2340, 0, 1},      {540, 1170, 0, 0.5f},  {720, 2340, 0, 2.0f / 3},
      {720, 2340, 1, 1},       {1080, 1170, 1, 0.5f}, {2160, 1170, 0.5f, 1},  // sqrt(2 * 0.5)
      {0, 2340, 0, 1},  // no screen yet: no scaling rather than a division by zero
  };
  // The canvas belongs to no object or engine, as ScaleFactor works from its own fields and the
  // size passed in. One canvas serves all the rows, so a scale wrongly kept from the row before
  // would show up as a failure.
  Canvas canvas;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(c.w, c.h), c.expected, 1e-6f);
  }
}

// The scale is kept between asks; each thing it is made of, changed on its own, still gives what
// a canvas asked for the first time gives.
TEST(CanvasScale, AskedAgainAfterAnyChangeIsWhatAFreshCanvasGives) {
  struct Step {
    const char* what;
    // The screen's size comes in by reference because it is an argument of ScaleFactor and not a
    // field of the canvas.
    std::function<void(Canvas&, int& w, int& h)> change;
  };
  // One change at a time, each to something the scale depends on at that point.
  const Step steps[] = {
      {"the screen's width", [](Canvas&, int& w, int&) { w = 720; }},
      {"the reference width", [](Canvas& c, int&, int&) { c.referenceResolution.x = 900; }},
      {"the match", [](Canvas& c, int&, int&) { c.matchWidthOrHeight = 1; }},
      {"the screen's height", [](Canvas&, int&, int& h) { h = 1600; }},
      {"the reference height", [](Canvas& c, int&, int&) { c.referenceResolution.y = 2500; }},
  };
  Canvas kept;
  int w = 1080, h = 2340;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Asking before the change makes the canvas hold a scale that the change must then outdate.
    const float before = kept.ScaleFactor(w, h);
    step.change(kept, w, h);
    Canvas fresh;
    fresh.referenceResolution = kept.referenceResolution;
    fresh.matchWidthOrHeight = kept.matchWidthOrHeight;
    // Exact equality is meant: both canvases have the same inputs, so the same arithmetic must
    // give the same value. The check below it fails if a step stops affecting the scale, which
    // would leave this one proving nothing.
    EXPECT_EQ(kept.ScaleFactor(w, h), fresh.ScaleFactor(w, h));
    EXPECT_NE(kept.ScaleFactor(w, h), before);
  }
}

// The screen is half the reference size, so the pixel figures are half the canvas units. The panel
// is 1080 - 80 = 1000 units wide and 2340 * 0.5 = 1170 high.
TEST(RectTree, ChildrenLayOutInsideTheirParentAndSizeIsKnownBeforeAnyLayout) {
  UiScene ui(ScreenOf(540, 1170));
  RectTransform* panel = ui.Rect("panel", nullptr, {0, 0}, {1, 0.5f}, {-80, 0}, {0, 0});  // lower half, 40 in
  RectTransform* fill = ui.Rect("fill", panel->gameObject(), {0, 0}, {1, 1}, {0, 0});
  RectTransform* badge = ui.Rect("badge", panel->gameObject(), {1, 1}, {1, 1}, {100, 100}, {0, 0}, {1, 1});

  // Sizes come from the parents' present sizes, before the first frame has laid anything out.
  EXPECT_EQ(panel->size(), glm::vec2(1000, 1170));
  EXPECT_EQ(fill->size(), glm::vec2(1000, 1170));
  // SetSize works back from the parent's present size: 600 - 1000 = -400 and 400 - 1170 = -770.
  // The anchors stay as they are, so the fill would still follow a later change of the panel.
  fill->SetSize(600, 400);  // under stretching anchors this shrinks the delta
  EXPECT_EQ(fill->sizeDelta, glm::vec2(-400, -770));
  EXPECT_EQ(fill->size(), glm::vec2(600, 400));

  ui.Step();
  ExpectRect(panel->screenRect(), 20, 0, 500, 585);
  // The panel's centre is at (270, 292.5) pixels, and half of the 300 x 200 fill is taken off
  // that. The badge hangs from the panel's top-right corner at (520, 585), less its own 50 x 50.
  ExpectRect(fill->screenRect(), 120, 192.5f, 300, 200);
  ExpectRect(badge->screenRect(), 470, 535, 50, 50);
}

// The circle's pivot sits at (540, 1170). Halving 1000 about that point gives a left edge at 540 -
// 250 = 290 and a bottom edge at 1170 - 250 = 920. The label is tied to the circle's bottom-left
// corner, so it moves there and shrinks to 50 as well.
TEST(RectTree, LocalScaleShrinksTheRectangleAndItsChildrenAboutThePivot) {
  UiScene ui;
  RectTransform* circle = ui.Rect("circle", nullptr, {.5f, .5f}, {.5f, .5f}, {1000, 1000});
  RectTransform* label = ui.Rect("label", circle->gameObject(), {0, 0}, {0, 0}, {100, 100}, {0, 0}, {0, 0});
  circle->gameObject()->transform().SetLocalScale({0.5f, 0.5f, 1});
  ui.Step();
  ExpectRect(circle->screenRect(), 290, 920, 500, 500);
  ExpectRect(label->screenRect(), 290, 920, 50, 50);
  EXPECT_EQ(circle->size(), glm::vec2(1000, 1000));  // the layout size is not the drawn size
}

// The root's sizeDelta of 5 x 5 is ignored. Its size in units is the screen over the scale of 2/3,
// that is 1080 x 2400, so a taller phone gives the layout more height and not wider units.
TEST(RectTree, CanvasRootCoversTheScreenWhateverItsOwnFields) {
  UiScene ui(ScreenOf(720, 1600));
  auto* rootRect = ui.canvas->GetComponent<RectTransform>();
  rootRect->sizeDelta = {5, 5};
  ui.Step();
  ExpectRect(rootRect->screenRect(), 0, 0, 720, 1600);
  EXPECT_NEAR(rootRect->size().x, 1080, 1e-3f);
  EXPECT_NEAR(rootRect->size().y, 2400, 1e-3f);
}

// The rectangles are worked out again only when something they are made from has changed. After
// each change below, the layout that follows an earlier one gives, to the bit, what a first layout
// of the changed interface gives.
struct RelayoutCase {
  const char* what;
  std::function<void(UiScene&)> change;
};

void PrintTo(const RelayoutCase& c, std::ostream* os) { *os << c.what; }

class Relayout : public ::testing::TestWithParam<RelayoutCase> {};

// A panel in the lower half with a fill, and a badge in its corner holding a dot.
void BuildPanel(UiScene& ui) {
  // The change cases look these objects up by name, so the names have to stay unique in the scene.
  // The dot sits two levels below the panel and the fill beside the badge, so a change can be
  // tried above, below and next to other rectangles.
  RectTransform* panel = ui.Rect("panel", nullptr, {0, 0}, {1, 0.5f}, {-80, 0});
  ui.Rect("fill", panel->gameObject(), {0, 0}, {1, 1}, {0, 0});
  RectTransform* badge = ui.Rect("badge", panel->gameObject(), {1, 1}, {1, 1}, {100, 100}, {0, 0}, {1, 1});
  ui.Rect("dot", badge->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 20});
}

// Find gives null for a name that is not in the scene, and the result is used unchecked, so pass
// only names that exist.
RectTransform* RectOf(UiScene& ui, const std::string& name) {
  return ui.engine.Find(name)->GetComponent<RectTransform>();
}

// Every rectangle by its path, as the last layout left it.
std::vector<std::pair<std::string, PixelRect>> Rectangles(UiScene& ui) {
  // The paths and rectangles are copied, so the list can be compared after the scene it came from
  // is gone. No layout is run here: the caller decides when that happens.
  std::vector<std::pair<std::string, PixelRect>> all;
  ui.engine.ForEachObject([&](GameObject& o) {
    if (const RectTransform* r = o.GetComponent<RectTransform>()) all.emplace_back(o.Path(), r->screenRect());
  });
  return all;
}

// Comparing bytes is stricter than comparing floats, as even 0 and -0 count as different. The
// paths are compared in order too, so a moved, missing or extra object counts as a difference.
bool SameBits(const std::vector<std::pair<std::string, PixelRect>>& a,
              const std::vector<std::pair<std::string, PixelRect>>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].first != b[i].first || std::memcmp(&a[i].second, &b[i].second, sizeof(PixelRect)) != 0) return false;
  return true;
}

TEST_P(Relayout, AfterAChangeIsWhatAFirstLayoutOfTheChangedInterfaceGives) {
  std::vector<std::pair<std::string, PixelRect>> first, then, fresh;
  {
    // Two frames before the change leave a finished layout that a frame with nothing changed has
    // already reused. The change then has to be noticed against that.
    UiScene ui(ScreenOf(540, 1170));
    BuildPanel(ui);
    ui.Step(2);
    first = Rectangles(ui);
    GetParam().change(ui);
    // One layout, as a tap or a picture between frames asks for, must catch up with all of it.
    ui.engine.System<UiSystem>().Layout(ui.engine);
    then = Rectangles(ui);
  }
  {
    UiScene ui(ScreenOf(540, 1170));
    BuildPanel(ui);
    // The same change is made here before any layout has run, so nothing older can leak into the
    // result that the other scene is held to.
    GetParam().change(ui);
    ui.Step();
    fresh = Rectangles(ui);
  }
  // Without this a change that moves nothing would pass, even if the layout never noticed changes
  // at all.
  EXPECT_FALSE(SameBits(first, then)) << "the change should move something";
  EXPECT_TRUE(SameBits(then, fresh));
}

// Each change runs twice, on separate scenes, once after a layout and once before the first one.
// It must therefore not read laid-out rectangles or keep anything between calls.
INSTANTIATE_TEST_SUITE_P(
    Changes, Relayout,
    ::testing::Values(
        RelayoutCase{"an anchor", [](UiScene& ui) { RectOf(ui, "panel")->anchorMax.y = 0.75f; }},
        RelayoutCase{"a size", [](UiScene& ui) { RectOf(ui, "badge")->sizeDelta = {160, 40}; }},
        RelayoutCase{"a pivot", [](UiScene& ui) { RectOf(ui, "badge")->pivot = {0, 0}; }},
        RelayoutCase{"a position", [](UiScene& ui) { RectOf(ui, "dot")->anchoredPosition.x = -30; }},
        RelayoutCase{"a rectangle and one below it",
                     [](UiScene& ui) {
                       // Both a rectangle and one two levels below it change before the same
                       // layout, so working out the panel's branch must not lose the dot's own
                       // change.
                       RectOf(ui, "panel")->sizeDelta.x = -200;
                       RectOf(ui, "dot")->anchoredPosition.y = 12;
                     }},
        RelayoutCase{"two rectangles side by side",
                     [](UiScene& ui) {
                       // Two siblings change together, so the layout must not stop looking after
                       // the first changed branch it finds.
                       RectOf(ui, "fill")->anchorMin.x = 0.25f;
                       RectOf(ui, "badge")->pivot = {0.5f, 0};
                     }},
        RelayoutCase{"a local scale",
                     [](UiScene& ui) { ui.engine.Find("badge")->transform().SetLocalScale({0.5f, 2, 1}); }},
        RelayoutCase{"another parent",
                     [](UiScene& ui) { ui.engine.Find("dot")->SetParent(ui.engine.Find("fill"), false); }},
        RelayoutCase{"an object added",
                     [](UiScene& ui) { ui.Rect("added", ui.engine.Find("fill"), {0, 0}, {0, 0}, {50, 50}); }},
        RelayoutCase{"an object replaced by another of the same name",
                     [](UiScene& ui) {
                       GameObject* badge = ui.engine.Find("badge");
                       // The old dot goes before the new one is made, so the number of objects and
                       // their paths end up the same as before. Only the rectangle differs:
                       // stretched over the badge it is 50 x 50 pixels, where the old one was 10 x
                       // 10.
                       ui.engine.DestroyImmediate(ui.engine.Find("dot"));
                       ui.Rect("dot", badge, {0, 0}, {1, 1}, {0, 0});
                     }},
        RelayoutCase{"the canvas's reference",
                     [](UiScene& ui) { ui.canvas->GetComponent<Canvas>()->referenceResolution = {540, 1170}; }},
        RelayoutCase{"the screen's size",
                     [](UiScene& ui) {
                       // The live screen size is held in the engine's input, and a layout has to
                       // pick it up from there without a new engine.
                       ui.engine.input().screenWidth = 720;
                       ui.engine.input().screenHeight = 1600;
                     }}));

// --- fade groups ----------------------------------------------------------------------------

TEST(FadeGroups, NestedGroupsMultiplyAndDisabledOnesDoNotCount) {
  // No frame is run in this test: the effective alpha is worked out from the parents whenever it
  // is asked for.
  UiScene ui;
  GameObject* outer = ui.Rect("outer", nullptr, {0, 0}, {1, 1}, {0, 0})->gameObject();
  GameObject* inner = ui.Rect("inner", outer, {0, 0}, {1, 1}, {0, 0})->gameObject();
  GameObject* leaf = ui.Rect("leaf", inner, {0, 0}, {1, 1}, {0, 0})->gameObject();
  auto* image = leaf->AddComponent<Image>();
  image->color = {1, 0, 0, 0.8f};
  auto* outerGroup = outer->AddComponent<CanvasGroup>();
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  outerGroup->alpha = 0.5f;
  innerGroup->alpha = 0.25f;

  // The leaf gets 0.5 * 0.25 = 0.125. An object's own group counts for itself too, so the outer
  // object gets 0.5. The image's own 0.8 is then multiplied in, giving 0.1, while its red stays
  // untouched.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.125f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*outer), 0.5f);
  EXPECT_FLOAT_EQ(image->DrawnColor().a, 0.1f);
  EXPECT_FLOAT_EQ(image->DrawnColor().r, 1);

  innerGroup->SetEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.5f);
  // A fade that steps past 1 draws as opaque, not brighter than opaque.
  outerGroup->alpha = 1.0166f;
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 1);
  outerGroup->alpha = -0.01f;
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0);
}

// Text takes the group's alpha just as an image does: 1 * 0.3 = 0.3.
TEST(FadeGroups, TextColourFadesWithItsGroup) {
  UiScene ui;
  GameObject* panel = ui.Rect("panel", nullptr, {0, 0}, {1, 1}, {0, 0})->gameObject();
  auto* label = ui.Rect("label", panel, {0, 0}, {1, 1}, {0, 0})->gameObject()->AddComponent<Text>();
  label->color = {1, 1, 1, 1};
  panel->AddComponent<CanvasGroup>()->alpha = 0.3f;
  EXPECT_FLOAT_EQ(label->DrawnColor().a, 0.3f);
}

// --- taps -----------------------------------------------------------------------------------

struct TapCase {
  const char* what;
  // Runs before the first frame, so that frame already lays out what it added or changed. A null
  // one leaves the scene as built.
  std::function<void(UiScene&, Button&)> arrange;
  glm::vec2 press, release;
  int expectedClicks;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.what; }

class Tap : public ::testing::TestWithParam<TapCase> {};

TEST_P(Tap, ClicksOnlyAUsableButtonPressedAndReleasedOverIt) {
  const TapCase& c = GetParam();
  UiScene ui;
  // The button sits in a panel and not straight under the canvas, so that cases can switch off or
  // restrict its parent without touching the button.
  GameObject* panel = ui.Rect("panel", nullptr, {0, 0}, {1, 1}, {0, 0})->gameObject();
  int clicks = 0;
  Button* button = ui.MakeButton("button", &clicks, panel);
  if (c.arrange) c.arrange(ui, *button);
  ui.Step();
  ui.Tap(c.press, c.release);
  EXPECT_EQ(clicks, c.expectedClicks);
  ui.Step(3);  // nothing more happens afterwards
  EXPECT_EQ(clicks, c.expectedClicks);
}

// The button reaches 100 pixels sideways and 50 up and down from the centre. A release at +90, +40
// is still on it, a release at +101 across is just off it, and so is a press at +51 up.
INSTANTIATE_TEST_SUITE_P(
    Buttons, Tap,
    ::testing::Values(
        TapCase{"usable", nullptr, kCentre1080, kCentre1080 + glm::vec2(90, 40), 1},
        TapCase{"not interactable", [](UiScene&, Button& b) { b.interactable = false; }, kCentre1080, kCentre1080, 0},
        TapCase{"inactive", [](UiScene&, Button& b) { b.gameObject()->SetActive(false); }, kCentre1080, kCentre1080, 0},
        TapCase{"parent inactive",
                [](UiScene&, Button& b) { b.gameObject()->parent()->SetActive(false); }, kCentre1080, kCentre1080, 0},
        TapCase{"button switched off", [](UiScene&, Button& b) { b.SetEnabled(false); }, kCentre1080, kCentre1080, 0},
        TapCase{"group refuses interaction",
                [](UiScene&, Button& b) { b.gameObject()->parent()->AddComponent<CanvasGroup>()->interactable = false; },
                kCentre1080, kCentre1080, 0},
        TapCase{"released outside", nullptr, kCentre1080, kCentre1080 + glm::vec2(101, 0), 0},
        TapCase{"pressed outside", nullptr, kCentre1080 + glm::vec2(0, 51), kCentre1080, 0},
        TapCase{"covered by a backdrop",
                [](UiScene& ui, Button&) {
                  // Made after the panel under the same canvas, so it is drawn over the button and
                  // takes the tap.
                  ui.Rect("backdrop", nullptr, {0, 0}, {1, 1}, {0, 0})->gameObject()->AddComponent<Image>();
                },
                kCentre1080, kCentre1080, 0},
        TapCase{"covered by an image that lets taps through",
                [](UiScene& ui, Button&) {
                  ui.Rect("glass", nullptr, {0, 0}, {1, 1}, {0, 0})->gameObject()->AddComponent<Image>()->raycastTarget =
                      false;
                },
                kCentre1080, kCentre1080, 1},
        TapCase{"covered by a group that lets taps through",
                [](UiScene& ui, Button&) {
                  GameObject* o = ui.Rect("glass", nullptr, {0, 0}, {1, 1}, {0, 0})->gameObject();
                  o->AddComponent<Image>();
                  o->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                },
                kCentre1080, kCentre1080, 1},
        TapCase{"on the button's label",
                [](UiScene& ui, Button& b) {
                  // The label is the topmost image under the finger but has no button of its own,
                  // so the tap passes up to the button it is a child of.
                  ui.Rect("label", b.gameObject(), {0, 0}, {1, 1}, {0, 0})->gameObject()->AddComponent<Image>();
                },
                kCentre1080, kCentre1080, 1}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// The pressed flag follows whether the finger is over the button now, while a click also needs the
// button to be usable at the moment of release.
TEST(Taps, PressedFollowsTheFingerAndAButtonMadeUnusableMidPressDoesNotClick) {
  UiScene ui;
  int clicks = 0;
  Button* button = ui.MakeButton("button", &clicks);
  ui.Step();

  ui.Touch(TouchPhase::Began, kCentre1080);
  ui.Step();
  EXPECT_TRUE(button->pressed);
  // 300 pixels to the side is well past the button's half-width of 100. Coming back without
  // lifting presses it again.
  ui.Touch(TouchPhase::Moved, kCentre1080 + glm::vec2(300, 0));
  ui.Step();
  EXPECT_FALSE(button->pressed);
  ui.Touch(TouchPhase::Moved, kCentre1080);
  ui.Step();
  EXPECT_TRUE(button->pressed);

  button->interactable = false;
  ui.Touch(TouchPhase::Ended, kCentre1080);
  ui.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->pressed);

  // A cancelled touch never clicks either.
  button->interactable = true;
  ui.Touch(TouchPhase::Began, kCentre1080);
  ui.Step();
  // The cancel ends the press, so the later Ended for the same finger has no press left to
  // complete.
  ui.Touch(TouchPhase::Canceled, kCentre1080);
  ui.Step();
  ui.Touch(TouchPhase::Ended, kCentre1080);
  ui.Step();
  EXPECT_EQ(clicks, 0);
}

// "below" spans x 440 to 640 and "above" 490 to 690. The first tap at 560 lies on both and goes
// only to the later one; the second at 460 is on "below" alone.
TEST(Taps, TopmostButtonTakesTheTapAndHigherCanvasesLieOnTop) {
  UiScene ui;
  int below = 0, above = 0, overlay = 0;
  ui.MakeButton("below", &below);
  ui.MakeButton("above", &above, nullptr, {50, 0});  // created later: drawn on top
  ui.Step();
  ui.Tap(kCentre1080 + glm::vec2(20, 0), kCentre1080 + glm::vec2(20, 0));
  EXPECT_EQ(below, 0);
  EXPECT_EQ(above, 1);
  ui.Tap(kCentre1080 + glm::vec2(-80, 0), kCentre1080 + glm::vec2(-80, 0));  // only "below" is there
  EXPECT_EQ(below, 1);

  // A second canvas made earlier in the tree order but with a higher order covers the first.
  GameObject* top = ui.engine.CreateObject("Overlay");
  top->AddComponent<RectTransform>();
  // Order 5 beats order 1 whatever lies inside the canvases. The frame run afterwards gives the
  // new button its rectangle before it is tapped.
  top->AddComponent<Canvas>()->sortingOrder = 5;
  ui.canvas->GetComponent<Canvas>()->sortingOrder = 1;
  ui.MakeButton("overlayButton", &overlay, top);
  ui.Step();
  ui.Tap(kCentre1080 + glm::vec2(20, 0), kCentre1080 + glm::vec2(20, 0));
  EXPECT_EQ(overlay, 1);
  EXPECT_EQ(above, 1);
}

// A tap is one touch in each of two frames, so the counter ends at 2. This shows that a touch used
// by a button is not taken away from the game, and that it does not linger into another frame.
TEST(Taps, TouchesStillReachTheGame) {
  struct TouchCounter : Component {
    int seen = 0;
    void Update() override { seen += Input::touchCount(); }
  };
  UiScene ui;
  int clicks = 0;
  ui.MakeButton("button", &clicks);
  auto* counter = ui.engine.CreateObject("counter")->AddComponent<TouchCounter>();
  ui.Step();
  ui.Tap(kCentre1080, kCentre1080);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(counter->seen, 2);
}

// --- clicks by name and by hand ---------------------------------------------------------------

TEST(QueuedClicks, RefusalsNameTheReason) {
  // The buttons lie on top of one another, yet the reason given is the state of the button asked
  // for and not what covers it, so usability is looked at first. The plain object has no button at
  // all and is refused as not interactable.
  UiScene ui;
  Button* hidden = ui.MakeButton("hidden", nullptr);
  hidden->gameObject()->SetActive(false);
  Button* off = ui.MakeButton("off", nullptr);
  off->interactable = false;
  Button* grouped = ui.MakeButton("grouped", nullptr);
  grouped->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  GameObject* plain = ui.engine.CreateObject("plain", ui.canvas);
  UiSystem& system = ui.engine.System<UiSystem>();

  struct Case {
    GameObject* object;
    const char* error;
  } cases[] = {{nullptr, "no such object"},
               {hidden->gameObject(), "inactive"},
               {off->gameObject(), "not interactable"},
               {grouped->gameObject(), "not interactable"},
               {plain, "not interactable"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const ClickRequest r = system.QueueClick(c.object);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
  }
}

// A click goes where a finger could go: somewhere on the control's rectangle, on the screen, that
// nothing drawn over it takes.
TEST(QueuedClicks, AreRefusedWhereNoTapOnTheRectangleWouldReachTheButton) {
  // The button spans x 440 to 640. The 160-wide panel centred at 520 covers 440 to 600, centre
  // included, so the click has to find the free strip from 600 on. Moved by 700 the button starts
  // at 1140, past the 1080 edge; moved by 500 it spans 940 to 1140 and is still partly on the
  // screen.
  struct Case {
    const char* what;
    std::function<void(UiScene&)> arrange;
    const char* error;  // "" when the click is taken
  } cases[] = {
      {"in the open", nullptr, ""},
      {"under a backdrop",
       [](UiScene& ui) { ui.Rect("backdrop", nullptr, {0, 0}, {1, 1}, {0, 0})->gameObject()->AddComponent<Image>(); },
       "covered by backdrop"},
      {"under a panel that leaves its right end free",
       [](UiScene& ui) { ui.Rect("panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 300}, {-20, 0})->gameObject()->AddComponent<Image>(); },
       ""},
      {"under glass that lets taps through",
       [](UiScene& ui) {
         ui.Rect("glass", nullptr, {0, 0}, {1, 1}, {0, 0})->gameObject()->AddComponent<Image>()->raycastTarget = false;
       },
       ""},
      {"beside the screen",
       [](UiScene& ui) { ui.canvas->child(0)->GetComponent<RectTransform>()->anchoredPosition = {700, 0}; },
       "off the screen"},
      {"half beside the screen",
       [](UiScene& ui) { ui.canvas->child(0)->GetComponent<RectTransform>()->anchoredPosition = {500, 0}; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiScene ui;
    int clicks = 0;
    Button* button = ui.MakeButton("button", &clicks);
    ui.Step();
    if (c.arrange) c.arrange(ui);  // changed since the last frame: the click looks afresh
    const ClickRequest r = ui.engine.System<UiSystem>().QueueClick(*button);
    EXPECT_EQ(r.ok, std::string(c.error).empty());
    EXPECT_EQ(r.error, c.error);
    // The frame shows that a refused click was not queued all the same, and that an accepted one
    // lands exactly once.
    ui.Step();
    EXPECT_EQ(clicks, r.ok ? 1 : 0);
  }
}

// The watcher notes the flag in its own Update: false in the frame before the click, true in the
// very next one. A click handled after Update in that frame would give false twice.
TEST(QueuedClicks, ClickLandsBeforeThePerFrameStepsOfTheNextFrame) {
  struct Watcher : Component {
    const bool* flag = nullptr;
    std::vector<bool> seen;
    void Update() override { seen.push_back(*flag); }
  };
  UiScene ui;
  bool clicked = false;
  Button* button = ui.MakeButton("button", nullptr);
  button->AddListener([&] { clicked = true; });
  auto* watcher = ui.engine.CreateObject("watcher")->AddComponent<Watcher>();
  // Update reads through this pointer, so it has to be set before the first frame runs.
  watcher->flag = &clicked;
  ui.Step();

  const ClickRequest r = ui.engine.System<UiSystem>().QueueClick(ui.engine.Find("button"));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.error, "");
  EXPECT_FALSE(clicked);  // not at once
  ui.Step();
  EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true}));
}

// The button is looked at twice, when the click is queued and again when the frame carries it out.
// A click that fails the second look is dropped with a log line naming the button's full path and
// the reason.
TEST(QueuedClicks, ButtonThatBecomesUnusableOrCoveredBeforeTheFrameIsNotClicked) {
  const std::pair<const char*, std::function<void(UiScene&, Button&)>> cases[] = {
      {"click on /Canvas/button dropped: no longer usable", [](UiScene&, Button& b) { b.interactable = false; }},
      {"click on /Canvas/button dropped: covered by popUp",
       [](UiScene& ui, Button&) { ui.Rect("popUp", nullptr, {0, 0}, {1, 1}, {0, 0})->gameObject()->AddComponent<Image>(); }},
  };
  for (const auto& [line, change] : cases) {
    SCOPED_TRACE(line);
    UiScene ui;
    int clicks = 0;
    Button* button = ui.MakeButton("button", &clicks);
    ui.Step();
    ASSERT_TRUE(ui.engine.System<UiSystem>().QueueClick(*button).ok);
    change(ui, *button);
    ui.Step();
    EXPECT_EQ(clicks, 0);
    // The whole list of new lines is compared, so the drop must be logged once and nothing else
    // may have been logged since the scene was made.
    EXPECT_EQ(ui.engine.log().TakeNew(), std::vector<std::string>{line});
  }
}

// Click() runs the handlers at once, with no frame or layout needed. Its result says whether the
// button was usable, not whether a handler ran: with the listeners removed it still returns true,
// and the order list stays at two entries.
TEST(ButtonClick, RunsHandlersInOrderOnlyWhenUsable) {
  UiScene ui;
  Button* button = ui.MakeButton("button", nullptr);
  std::vector<int> order;
  button->AddListener([&] { order.push_back(1); });
  button->AddListener([&] { order.push_back(2); });
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));

  button->interactable = false;
  EXPECT_FALSE(button->Click());
  button->interactable = true;
  button->gameObject()->SetActive(false);
  EXPECT_FALSE(button->Click());
  button->gameObject()->SetActive(true);
  button->RemoveAllListeners();
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(order.size(), 2u);
}

// The first handler destroys the button while its handlers are being run, so Click() may not touch
// the button or its list after that. It still returns true, since the click did take place. The
// button pointer is dead from then on, which is why the test looks it up by name.
TEST(ButtonClick, HandlerThatRemovesTheButtonStopsTheRest) {
  UiScene ui;
  Button* button = ui.MakeButton("button", nullptr);
  int later = 0;
  button->AddListener([&] { ui.engine.DestroyImmediate(button->gameObject()); });
  button->AddListener([&] { ++later; });
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(later, 0);
  EXPECT_EQ(ui.engine.Find("button"), nullptr);
}
