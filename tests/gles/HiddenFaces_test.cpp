// The faces between a batch's solid cubes, left out of both the camera's and the sun's pass: only
// where two cubes of one size lie exactly against each other, both placed by a plain move.
#include "platform/backends/gles/HiddenFaces.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace platform::gles;

namespace {

// The scale is applied before the move, so p stays the cube's centre whatever its size: two cubes
// of size 0.5 touch when their centres are 0.5 apart.
glm::mat4 At(glm::vec3 p, float size = 1) { return glm::scale(glm::translate(glm::mat4(1), p), glm::vec3(size)); }

// One bit per face, so a cube's hidden faces add up to a single mask.
constexpr std::uint32_t kPlusX = 1, kMinusX = 2, kPlusY = 4, kMinusY = 8, kPlusZ = 16, kMinusZ = 32;

// The masks in hidden stand in the same order as cubes, one for each.
struct Case {
  const char* what;
  std::vector<glm::mat4> cubes;
  std::vector<std::uint32_t> hidden;
};

}  // namespace

TEST(HiddenFaces, OnlyBetweenCubesOfOneSizeLyingExactlyAgainstEachOther) {
  // A quarter turn fills the same space as an unturned cube, yet nothing may be hidden: the matrix
  // is no plain move.
  const glm::mat4 turned = glm::rotate(At({1, 0, 0}), glm::radians(90.0f), glm::vec3(0, 1, 0));
  // Stretching only z leaves the faces at x = 0.5 touching, but they no longer match in size.
  const glm::mat4 stretched = glm::scale(At({1, 0, 0}), glm::vec3(1, 1, 3));  // a flat view's depth
  const Case cases[] = {
      {"side by side", {At({0, 0, 0}), At({1, 0, 0})}, {kPlusX, kMinusX}},
      {"one on the other", {At({2, 0, 5}), At({2, 1, 5})}, {kPlusY, kMinusY}},
      {"one behind the other, below zero", {At({-3, -1, -2}), At({-3, -1, -1})}, {kPlusZ, kMinusZ}},
      {"a gap between", {At({0, 0, 0}), At({1.01f, 0, 0})}, {0, 0}},
      {"corner to corner", {At({0, 0, 0}), At({1, 1, 0})}, {0, 0}},
      {"of two sizes", {At({0, 0, 0}), At({1, 0, 0}, 0.5f)}, {0, 0}},
      {"small ones against each other", {At({0, 0, 0}, 0.5f), At({0.5f, 0, 0}, 0.5f)}, {kPlusX, kMinusX}},
      {"one turning", {At({0, 0, 0}), turned}, {0, 0}},
      {"one stretched", {At({0, 0, 0}), stretched}, {0, 0}},
      {"alone", {At({0, 0, 0})}, {0}},
  };
  for (const Case& c : cases) EXPECT_EQ(HiddenFaces(c.cubes), c.hidden) << c.what;
}

TEST(HiddenFaces, ABlockOfCubesKeepsOnlyItsOuterFaces) {
  std::vector<glm::mat4> cubes;
  // With z innermost, cube (x, y, z) has index 9x + 3y + z, which puts the centre (1, 1, 1) at 13.
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y)
      for (int z = 0; z < 3; ++z) cubes.push_back(At({x, y, z}));
  const std::vector<std::uint32_t> hidden = HiddenFaces(cubes);
  int shown = 0;
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    const glm::vec3 p(cubes[i][3]);
    for (int face = 0; face < 6; ++face) {
      const glm::vec3 beyond = p + kFaceNormals[face];
      // A face is covered exactly when the next cell is in the block: from (2, 1, 1), +X leads to
      // x = 3, outside, so that face stays.
      const bool inside = glm::all(glm::greaterThanEqual(beyond, glm::vec3(0))) &&
                          glm::all(glm::lessThanEqual(beyond, glm::vec3(2)));
      EXPECT_EQ((hidden[i] >> face & 1u) != 0, inside) << "cube " << i << ", face " << face;
      shown += (hidden[i] >> face & 1u) == 0;
    }
  }
  EXPECT_EQ(hidden[13], 63u) << "the middle one is hidden all round";
  // Of 27 * 6 = 162 faces, 54 remain and 108 are hidden.
  EXPECT_EQ(shown, 6 * 9) << "the block's own six sides of nine faces each";
}
