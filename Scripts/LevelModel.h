#pragma once
// The block model of a level and its two flat projections, kept as plain lists so that the
// level controller and the level solver run the very same rules.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

// Tolerance test of the puzzle: the two positions lie closer than 1e-5 (squared distance below
// 9.99999944e-11). Used wherever the game matches a scene position against a cell.
bool Near(glm::vec3 a, glm::vec3 b);
bool Near2(glm::vec2 a, glm::vec2 b);

// Exact list membership and removal: every component compared with ==, first equal entry.
// Used for the block and hollow lists, whose entries are the exact positions of the pieces.
bool Contains(const std::vector<glm::vec3>& list, glm::vec3 value);
bool Contains(const std::vector<glm::vec2>& list, glm::vec2 value);
void RemoveFirst(std::vector<glm::vec3>& list, glm::vec3 value);  // no-op when absent
void RemoveFirst(std::vector<glm::vec2>& list, glm::vec2 value);  // no-op when absent

struct LevelModel {
  std::vector<glm::vec3> cubesPositions3D;   // every block of the level, hollow ones too
  std::vector<glm::vec3> cube2DZin3D;        // front-most block of each Z-Y cell (smallest x)
  std::vector<glm::vec3> cube2Din3D;         // front-most block of each X-Y cell (smallest z)
  std::vector<glm::vec3> HollowPositions;    // the hollow blocks
  std::vector<glm::vec2> cubesPositions2D;   // X-Y projection: (x, y) of each cube2Din3D entry
  std::vector<glm::vec2> cubesPositions2DZ;  // Z-Y projection: (y, z) of each cube2DZin3D entry

  // Builds the projections and the hollow list from scratch; `hollowChildren` are the world
  // positions of the level's pieces named "Hollow", in child order.
  void Filling2D(const std::vector<glm::vec3>& hollowChildren);

  // Builds the projections again after a rotator or a forklift has changed the block list and
  // the hollow list; keeps HollowPositions as it is.
  void RefreshPosition();

 private:
  void Project();
  void DropHollowFronts();
  void FlattenRepresentatives();
};
