#include "Scripts/CellPicking.h"

#include <cmath>
#include <limits>

namespace {

// Where the ray enters the box around `centre` (slab test): the distance along the ray and the
// axis and side of the face, or nothing.
bool EnterBox(const Ray& ray, glm::vec3 centre, float& tEnter, int& axis, int& side) {
  float lo = -std::numeric_limits<float>::infinity();
  float hi = std::numeric_limits<float>::infinity();
  for (int a = 0; a < 3; ++a) {
    const float o = ray.origin[a], d = ray.direction[a];
    const float min = centre[a] - 0.5f, max = centre[a] + 0.5f;
    if (d == 0) {
      if (o < min || o > max) return false;
      continue;
    }
    float t0 = (min - o) / d, t1 = (max - o) / d;
    int enteringSide = -1;  // through the face at `min`
    if (t0 > t1) {
      std::swap(t0, t1);
      enteringSide = 1;
    }
    if (t0 > lo) {
      lo = t0;
      axis = a;
      side = enteringSide;
    }
    hi = std::min(hi, t1);
    if (lo > hi) return false;
  }
  // A box the ray starts inside is not tapped from outside: nothing to put a piece against.
  if (!(lo >= 0)) return false;
  tEnter = lo;
  return true;
}

}  // namespace

std::optional<CellHit> PickCell(const Ray& ray, const std::vector<glm::ivec3>& cells, int floorY, int reach) {
  std::optional<CellHit> best;
  float bestT = std::numeric_limits<float>::infinity();
  for (const glm::ivec3& cell : cells) {
    float t = 0;
    int axis = 0, side = 0;
    if (!EnterBox(ray, glm::vec3(cell), t, axis, side) || !(t < bestT)) continue;
    bestT = t;
    CellHit hit;
    hit.cell = cell;
    hit.normal = glm::ivec3(0);
    hit.normal[axis] = side;
    best = hit;
  }
  if (best) return best;

  const float planeY = float(floorY) - 0.5f;
  if (!(ray.direction.y < 0) || !(ray.origin.y > planeY)) return std::nullopt;
  const float t = (planeY - ray.origin.y) / ray.direction.y;
  const glm::vec3 at = ray.origin + ray.direction * t;
  const glm::ivec3 cell(static_cast<int>(std::lround(at.x)), floorY, static_cast<int>(std::lround(at.z)));
  if (std::abs(cell.x) > reach || std::abs(cell.z) > reach) return std::nullopt;
  CellHit hit;
  hit.cell = cell;
  hit.onFloor = true;
  return hit;
}
