// Clouds are drawn from beyond the level: a cloud that stands between the camera and the level
// is drawn further back along the lines of sight, where it covers the same part of the picture
// but can hide no block. Checked on made-up views and on every shipped level through the game
// scene's four view cameras, with clouds anywhere they can be placed or drift to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/ColDetector.h"
#include "platform/backends/gles/DrawList.h"
#include "platform/backends/gles/SightLines.h"
#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "scenes/GameScenes.h"

using namespace platform;
using platform::gles::Bounds;
using platform::gles::CloudBeyondScene;
using platform::gles::Lens;
using platform::gles::SightLines;
using platform::gles::SightLinesOf;

namespace {

constexpr float kAspect = 1080.0f / 2340.0f;

glm::mat4 Box(glm::vec3 centre, glm::vec3 size) {
  glm::mat4 m = glm::mat4(1);
  m[0][0] = size.x;
  m[1][1] = size.y;
  m[2][2] = size.z;
  m[3] = glm::vec4(centre, 1);
  return m;
}

std::vector<glm::vec3> Corners(const glm::mat4& model) {
  std::vector<glm::vec3> corners;
  for (int c = 0; c < 8; ++c)
    corners.emplace_back(
        model * glm::vec4((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f, 1));
  return corners;
}

float Depth(const SightLines& s, glm::vec3 p) { return glm::dot(p - s.eye, s.forward); }

// Where a point lands on the screen, by the drawing's own matrices.
glm::vec2 OnScreen(glm::vec3 eye, glm::quat rotation, const Lens& lens, glm::vec3 p) {
  const glm::vec4 clip =
      gles::ProjectionMatrix(lens, kAspect) * gles::ViewMatrix(eye, rotation) * glm::vec4(p, 1);
  return glm::vec2(clip) / clip.w;
}

// The drawn cloud lies wholly beyond every corner of the level's boxes, and every corner of it
// shows where the cloud's own corner would.
void ExpectBeyondAndInPlace(const glm::mat4& cloud, const glm::mat4& drawn,
                            const std::vector<glm::mat4>& level, glm::vec3 eye, glm::quat rotation,
                            const Lens& lens) {
  const SightLines sight = SightLinesOf(eye, rotation, lens);
  float levelFar = -1e30f;
  for (const glm::mat4& box : level)
    for (glm::vec3 p : Corners(box)) levelFar = std::max(levelFar, Depth(sight, p));
  const std::vector<glm::vec3> before = Corners(cloud), after = Corners(drawn);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_GT(Depth(sight, after[i]), levelFar) << "a cloud is drawn in front of the level";
    const glm::vec2 a = OnScreen(eye, rotation, lens, before[i]), b = OnScreen(eye, rotation, lens, after[i]);
    EXPECT_LT(glm::length(a - b), 1e-3f) << "the cloud moved on the screen";
  }
}

Lens GameLens(float weight) {
  Lens lens;
  lens.fieldOfView = 40;
  lens.orthographicSize = 15;
  lens.orthographicWeight = weight;
  return lens;
}

}  // namespace

TEST(CloudsBeyondTheLevel, ACloudInFrontIsDrawnBeyondInPlaceAndOneBeyondStaysAsItIs) {
  const std::vector<glm::mat4> level = {Box({0, 0, 0}, glm::vec3(1)), Box({3, 1, 4}, glm::vec3(1))};
  Bounds bounds;
  for (const glm::mat4& box : level)
    for (glm::vec3 p : Corners(box)) bounds.Add(p);
  const glm::vec3 eye(4, 24, -40);
  const glm::quat rotation = QuatFromEuler({30, -5, 0});
  const glm::mat4 inFront = Box({2, 6, -8}, {3.5f, 1.2f, 4});
  const glm::mat4 beside = Box({-9, 3, 2}, {2, 0.3f, 1.5f});  // off to the side but nearer than the level
  const glm::mat4 beyond = Box({2, -20, 30}, {3, 1, 2});
  // The 3D view, a flat one, and two moments of the rig's blend between them.
  for (float weight : {0.0f, 0.3f, 0.9f, 1.0f}) {
    SCOPED_TRACE("orthographic weight " + std::to_string(weight));
    const Lens lens = GameLens(weight);
    const SightLines sight = SightLinesOf(eye, rotation, lens);
    for (const glm::mat4& cloud : {inFront, beside}) {
      const auto drawn = CloudBeyondScene(cloud, sight, bounds);
      ASSERT_TRUE(drawn.has_value());
      ExpectBeyondAndInPlace(cloud, *drawn, level, eye, rotation, lens);
    }
    EXPECT_EQ(CloudBeyondScene(beyond, sight, bounds), std::optional<glm::mat4>(beyond));
  }
}

TEST(CloudsBeyondTheLevel, ACloudReachingInFrontOfTheCameraIsNotDrawn) {
  Bounds bounds;
  bounds.Add({-1, -1, -1});
  bounds.Add({1, 1, 1});
  const glm::vec3 eye(0, 0, -20);
  for (float weight : {0.0f, 1.0f}) {
    const SightLines sight = SightLinesOf(eye, glm::quat(1, 0, 0, 0), GameLens(weight));
    // Behind the camera, and round it: moved beyond, either would come into a picture it is not in.
    EXPECT_FALSE(CloudBeyondScene(Box({0, 0, -26}, {3, 1, 2}), sight, bounds).has_value()) << weight;
    EXPECT_FALSE(CloudBeyondScene(Box({0, 0, -20}, {3, 1, 2}), sight, bounds).has_value()) << weight;
  }
}

// Every shipped level, as each view camera shows it at the start, with clouds all over the sky
// they are made in (x and z from -10 to 10, y from 2 to 8) and the way they drift (to x = 18),
// at the smallest and the largest size they are made at.
TEST(CloudsBeyondTheLevel, NoCloudIsEverDrawnBetweenAViewCameraAndAShippedLevel) {
  std::vector<glm::mat4> clouds;
  for (float x = -10; x <= 18; x += 4)
    for (float y = 2; y <= 8; y += 2)
      for (float z = -10; z <= 10; z += 4)
        for (glm::vec3 size : {glm::vec3(2, 0.3f, 1.5f), glm::vec3(3.5f, 1.2f, 4)})
          clouds.push_back(Box({x, y, z}, size));
  for (int index = 0; index < 30; ++index) {
    SCOPED_TRACE("level " + std::to_string(index));
    ResetGameStatics();
    Engine engine;
    GameOptions options;
    options.level = index;
    std::string error;
    ASSERT_TRUE(RegisterGameScenes(engine, options, error)) << error;
    ASSERT_TRUE(engine.OpenScene("SampleScene"));
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60);
    ASSERT_TRUE(ColDetector::colDetector && ColDetector::colDetector->activeLevel &&
                ColDetector::colDetector->Player);
    std::vector<glm::mat4> level;
    GameObject& pieces = *ColDetector::colDetector->activeLevel;
    for (std::size_t i = 0; i < pieces.childCount(); ++i)
      level.push_back(pieces.child(i)->transform().LocalToWorld());
    level.push_back(ColDetector::colDetector->Player->transform().LocalToWorld());
    const Bounds scene = gles::CollectDrawList(engine).scene;
    const Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    for (const char* name : {"x3d", "x2d", "z3d", "z2d"}) {
      SCOPED_TRACE(name);
      GameObject* o = engine.Find(name);
      ASSERT_TRUE(o && o->GetComponent<VirtualCamera>());
      const CameraPose pose = o->GetComponent<VirtualCamera>()->State();
      Lens lens;
      lens.fieldOfView = pose.fieldOfView;
      lens.orthographicSize = pose.orthographicSize;
      lens.orthographicWeight = pose.orthographicWeight;
      lens.nearPlane = main->nearClipPlane;
      lens.farPlane = main->farClipPlane;
      const SightLines sight = SightLinesOf(pose.position, pose.rotation, lens);
      int drawn = 0;
      for (const glm::mat4& cloud : clouds) {
        const auto placed = CloudBeyondScene(cloud, sight, scene);
        if (!placed) continue;
        ++drawn;
        ExpectBeyondAndInPlace(cloud, *placed, level, pose.position, pose.rotation, lens);
        if (HasFailure()) return;
      }
      // The cameras stand back from the level they frame: most of the sky is in front of them
      // (a cloud round a camera close to a small level is not drawn at all).
      EXPECT_GT(drawn, int(clouds.size()) * 3 / 4);
    }
  }
  ResetGameStatics();
}
