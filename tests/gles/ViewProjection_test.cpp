// The view and projection matrices: the game's left-handed view, and the perspective-to-flat
// blend without a jump at either end.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backends/gles/ViewProjection.h"
#include "platform/objects/Rotation.h"
#include "platform/render/Camera.h"

using platform::gles::Lens;
using platform::gles::MatchingDistance;
using platform::gles::ProjectionMatrix;
using platform::gles::ViewMatrix;

namespace {

glm::vec3 Ndc(const glm::mat4& m, glm::vec3 p) {
  const glm::vec4 c = m * glm::vec4(p, 1);
  return glm::vec3(c) / c.w;
}

Lens GameLens(float weight) {
  Lens lens;
  lens.fieldOfView = 40;
  lens.orthographicSize = 5;
  lens.orthographicWeight = weight;
  lens.nearPlane = 0.3f;
  lens.farPlane = 100;
  return lens;
}

}  // namespace

TEST(ViewMatrix, CameraLooksAlongPlusZWithPlusXOnItsRight) {
  const glm::mat4 m = ProjectionMatrix(GameLens(0), 0.5f) * ViewMatrix({0, 0, -10}, glm::quat(1, 0, 0, 0));
  const glm::vec3 ahead = Ndc(m, {0, 0, 0});
  EXPECT_NEAR(ahead.x, 0, 1e-5);
  EXPECT_NEAR(ahead.y, 0, 1e-5);
  EXPECT_GT(ahead.z, -1);
  EXPECT_LT(ahead.z, 1);
  EXPECT_GT(Ndc(m, {1, 0, 0}).x, 0.05f);   // +x on the right
  EXPECT_GT(Ndc(m, {0, 1, 0}).y, 0.05f);   // +y up
  // Farther along +z is deeper.
  EXPECT_GT(Ndc(m, {0, 0, 5}).z, Ndc(m, {0, 0, 0}).z);
}

TEST(ViewMatrix, TurningTheCameraByYawNinetyLooksAlongPlusX) {
  // The game's Euler angles: yaw 90 turns +z into +x.
  const glm::quat yaw = platform::QuatFromEuler({0, 90, 0});
  const glm::mat4 m = ProjectionMatrix(GameLens(0), 1) * ViewMatrix({-10, 0, 0}, yaw);
  const glm::vec3 ahead = Ndc(m, {0, 0, 0});
  EXPECT_NEAR(ahead.x, 0, 1e-5);
  EXPECT_GT(ahead.z, -1);
  // Looking along +x, the camera's right is -z.
  EXPECT_GT(Ndc(m, {0, 0, -1}).x, 0.05f);
}

TEST(Projection, BothEndsAreTheExactLenses) {
  const float aspect = 1080.0f / 2340.0f;
  EXPECT_EQ(ProjectionMatrix(GameLens(0), aspect), glm::perspective(glm::radians(40.0f), aspect, 0.3f, 100.0f));
  EXPECT_EQ(ProjectionMatrix(GameLens(1), aspect), glm::ortho(-5 * aspect, 5 * aspect, -5.0f, 5.0f, 0.3f, 100.0f));
  // Weights outside 0..1 are the ends, not extrapolations.
  EXPECT_EQ(ProjectionMatrix(GameLens(-0.5f), aspect), ProjectionMatrix(GameLens(0), aspect));
  EXPECT_EQ(ProjectionMatrix(GameLens(1.5f), aspect), ProjectionMatrix(GameLens(1), aspect));
}

TEST(Projection, TheBlendHasNoJumpAtEitherEnd) {
  const float aspect = 0.5f;
  const glm::mat4 view = ViewMatrix({0, 2, -MatchingDistance(GameLens(0))}, glm::quat(1, 0, 0, 0));
  const glm::vec3 points[] = {{2, 1, 0}, {-3, -2, 4}, {1, 3, -2}};
  for (glm::vec3 p : points) {
    const glm::vec3 atZero = Ndc(ProjectionMatrix(GameLens(0), aspect) * view, p);
    const glm::vec3 nearZero = Ndc(ProjectionMatrix(GameLens(1e-4f), aspect) * view, p);
    const glm::vec3 atOne = Ndc(ProjectionMatrix(GameLens(1), aspect) * view, p);
    const glm::vec3 nearOne = Ndc(ProjectionMatrix(GameLens(1 - 1e-4f), aspect) * view, p);
    EXPECT_LT(glm::length(glm::vec2(atZero - nearZero)), 1e-3f);
    EXPECT_LT(glm::length(glm::vec2(atOne - nearOne)), 1e-3f);
  }
}

TEST(Projection, TheBlendRunsEvenlyInsteadOfSnappingAtTheEnd) {
  // A point off the matching plane moves from its perspective place to its flat place; half way
  // through the blend it has gone a fair part of the way, not almost nothing (as a plain blend
  // of the two matrices would have it), and every step moves it the same way.
  const float aspect = 0.5f;
  const float d = MatchingDistance(GameLens(0));
  const glm::mat4 view = ViewMatrix({0, 0, -d}, glm::quat(1, 0, 0, 0));
  const glm::vec3 p{3, 2, 6};  // behind the matching plane
  const float start = Ndc(ProjectionMatrix(GameLens(0), aspect) * view, p).x;
  const float end = Ndc(ProjectionMatrix(GameLens(1), aspect) * view, p).x;
  ASSERT_GT(std::fabs(end - start), 0.05f);
  float previous = start;
  for (int i = 1; i <= 20; ++i) {
    const float w = float(i) / 20;
    const float x = Ndc(ProjectionMatrix(GameLens(w), aspect) * view, p).x;
    EXPECT_GE((x - previous) * (end - start), -1e-6f) << "weight " << w;
    previous = x;
  }
  const float half = Ndc(ProjectionMatrix(GameLens(0.5f), aspect) * view, p).x;
  const float travelled = (half - start) / (end - start);
  EXPECT_GT(travelled, 0.25f);
  EXPECT_LT(travelled, 0.75f);
}

TEST(Projection, TheMatchingPlaneHoldsStillThroughTheBlend) {
  const float aspect = 0.5f;
  const float d = MatchingDistance(GameLens(0));
  const glm::mat4 view = ViewMatrix({0, 0, -d}, glm::quat(1, 0, 0, 0));
  const glm::vec3 onPlane{2, -3, 0};
  const glm::vec3 at0 = Ndc(ProjectionMatrix(GameLens(0), aspect) * view, onPlane);
  for (float w : {0.25f, 0.5f, 0.75f, 1.0f}) {
    const glm::vec3 at = Ndc(ProjectionMatrix(GameLens(w), aspect) * view, onPlane);
    EXPECT_NEAR(at.x, at0.x, 1e-4f) << w;
    EXPECT_NEAR(at.y, at0.y, 1e-4f) << w;
  }
}

TEST(Projection, DepthKeepsItsOrderAndRangeAtEveryWeight) {
  const float aspect = 0.5f;
  for (float w : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f}) {
    const glm::mat4 m = ProjectionMatrix(GameLens(w), aspect) * ViewMatrix({0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(Ndc(m, {0, 0, 0.3f}).z, -1, 1e-4f) << w;  // the near plane
    EXPECT_NEAR(Ndc(m, {0, 0, 100}).z, 1, 1e-3f) << w;    // the far plane
    float previous = -2;
    for (float z : {0.5f, 1.0f, 5.0f, 20.0f, 60.0f}) {
      const float depth = Ndc(m, {0.5f, 0.5f, z}).z;
      EXPECT_GT(depth, previous) << "weight " << w << " depth " << z;
      previous = depth;
    }
  }
}

TEST(Projection, ExtremeLensesStayFinite) {
  for (float fov : {0.0f, 179.0f, 200.0f}) {
    Lens lens = GameLens(0.5f);
    lens.fieldOfView = fov;
    const glm::mat4 m = ProjectionMatrix(lens, 0.5f);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(m[c][r])) << fov;
  }
  Lens flat = GameLens(0.5f);
  flat.orthographicSize = 0;
  EXPECT_TRUE(std::isfinite(MatchingDistance(flat)));
  for (float w : {0.5f, 1.0f}) {
    flat.orthographicWeight = w;
    const glm::mat4 m = ProjectionMatrix(flat, 0.5f);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(m[c][r])) << "size 0, weight " << w;
  }
}

// The game's own camera works out positions on the screen (world-space canvases, the protocol's
// "screen" field) with the matrix the picture is drawn with, at every point of a blend.
TEST(ProjectionMatrix, TheCameraComponentProjectsAsTheRendererDraws) {
  platform::Camera camera;
  camera.fieldOfView = 40;
  camera.orthographicSize = 5;
  camera.farClipPlane = 100;
  const float aspect = 1080.0f / 2340.0f;
  for (float weight : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f}) {
    SCOPED_TRACE(weight);
    camera.orthographic = weight >= 0.5f;
    camera.orthographicWeight = weight;
    const glm::mat4 drawn = ProjectionMatrix(GameLens(weight), aspect);
    const glm::mat4 own = camera.ProjectionMatrix(aspect);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(own[c][r], drawn[c][r], 1e-4f * (1 + std::fabs(drawn[c][r])));
  }
}
