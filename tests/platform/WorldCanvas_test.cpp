// Interface that stands in the scene: a world-space canvas is laid out where the main camera
// sees it, scales its text with it, takes taps there, and shows nothing behind the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// A camera 10 units in front of the origin looking along +Z with a 60 degree view, on the
// reference phone: one world unit at the origin's depth is 2340 / (20 tan 30) pixels.
struct WorldCanvasScene : ::testing::Test {
  Engine engine;
  Canvas* canvas = nullptr;
  RectTransform* rect = nullptr;
  const float pixelsPerUnit = 2340.0f / (20.0f * std::tan(glm::radians(30.0f)));

  void SetUp() override {
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.OpenScene("Empty");
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->fieldOfView = 60;
    GameObject* label = engine.CreateObject("Label");
    rect = label->AddComponent<RectTransform>();
    rect->sizeDelta = {200, 100};
    canvas = label->AddComponent<Canvas>();
    canvas->worldSpace = true;
    canvas->worldUnitsPerUnit = 0.01f;  // 2 x 1 world units
  }
  void Layout() { engine.System<UiSystem>().Layout(engine); }
};

}  // namespace

TEST_F(WorldCanvasScene, RectangleIsWhereTheCameraSeesIt) {
  struct Case {
    glm::vec3 position;
    glm::vec2 centre;  // pixels
  };
  for (const Case& c : {Case{{0, 0, 0}, {540, 1170}},
                        Case{{3, 2.5f, 0}, {540 + 3 * pixelsPerUnit, 1170 + 2.5f * pixelsPerUnit}}}) {
    rect->gameObject()->transform().SetPosition(c.position);
    Layout();
    const PixelRect r = rect->screenRect();
    EXPECT_NEAR(r.width, 2 * pixelsPerUnit, 0.5f);
    EXPECT_NEAR(r.height, pixelsPerUnit, 0.5f);
    EXPECT_NEAR(r.x + r.width / 2, c.centre.x, 0.5f);
    EXPECT_NEAR(r.y + r.height / 2, c.centre.y, 0.5f);
    EXPECT_NEAR(canvas->PixelScale(1080, 2340), 2 * pixelsPerUnit / 200, 1e-3f);
  }
}

TEST_F(WorldCanvasScene, ItsSizeIsItsOwnAndChildrenSizeFromIt) {
  GameObject* half = engine.CreateObject("Half", rect->gameObject());
  auto* halfRect = half->AddComponent<RectTransform>();
  halfRect->anchorMin = {0, 0};
  halfRect->anchorMax = {0.5f, 1};
  halfRect->sizeDelta = {0, 0};
  EXPECT_EQ(rect->size(), glm::vec2(200, 100));
  EXPECT_EQ(halfRect->size(), glm::vec2(100, 100));
}

TEST_F(WorldCanvasScene, ChildButtonTakesATapAtItsProjectedPlace) {
  GameObject* control = engine.CreateObject("Control", rect->gameObject());
  auto* controlRect = control->AddComponent<RectTransform>();
  controlRect->anchorMin = {0, 0};
  controlRect->anchorMax = {0.5f, 1};  // the left half
  controlRect->sizeDelta = {0, 0};
  int clicks = 0;
  control->AddComponent<Button>()->AddListener([&] { ++clicks; });
  engine.Frame(1.0f / 60);
  const glm::vec2 leftHalf(540 - pixelsPerUnit / 2, 1170);
  const glm::vec2 rightHalf(540 + pixelsPerUnit / 2, 1170);
  for (glm::vec2 at : {rightHalf, leftHalf}) {
    engine.input().touches = {Touch{0, at, TouchPhase::Began}};
    engine.Frame(1.0f / 60);
    engine.input().touches = {Touch{0, at, TouchPhase::Ended}};
    engine.Frame(1.0f / 60);
    engine.input().touches.clear();
  }
  EXPECT_EQ(clicks, 1);
}

TEST_F(WorldCanvasScene, BehindTheCameraOrWithNoCameraItShowsNothing) {
  rect->gameObject()->transform().SetPosition({0, 0, -20});
  Layout();
  EXPECT_EQ(rect->screenRect().width, 0);
  EXPECT_EQ(canvas->PixelScale(1080, 2340), 0);

  rect->gameObject()->transform().SetPosition({0, 0, 0});
  Camera::main()->gameObject()->SetActive(false);
  Layout();
  EXPECT_EQ(rect->screenRect().width, 0);
}
