#pragma once
// What a tap on the level points at: the first piece's cell that the ray through the tapped
// pixel meets and the face it enters by, or, past every piece, the floor's cell under the ray.
#include <glm/glm.hpp>
#include <optional>
#include <vector>

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  // need not be of unit length
};

struct CellHit {
  glm::ivec3 cell{0};
  // The outward normal of the face the ray entered by: the cell against that face is
  // cell + normal. (0, 1, 0) for the floor, whose hit cell is empty itself.
  glm::ivec3 normal{0, 1, 0};
  bool onFloor = false;
};

// Every cell is the unit box around its whole-number centre. The floor is the plane under the
// cells of height `floorY` (at floorY - 0.5), looked at from above only, and reaches `reach`
// cells from the origin. Null when the ray meets nothing.
std::optional<CellHit> PickCell(const Ray& ray, const std::vector<glm::ivec3>& cells, int floorY, int reach);
