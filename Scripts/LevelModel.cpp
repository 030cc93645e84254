#include "Scripts/LevelModel.h"

#include <algorithm>

namespace {

bool Same(glm::vec3 a, glm::vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(glm::vec2 a, glm::vec2 b) { return a.x == b.x && a.y == b.y; }

template <typename Vec>
bool ContainsExact(const std::vector<Vec>& list, Vec value) {
  return std::any_of(list.begin(), list.end(), [value](Vec entry) { return Same(entry, value); });
}

template <typename Vec>
void RemoveFirstExact(std::vector<Vec>& list, Vec value) {
  auto found = std::find_if(list.begin(), list.end(), [value](Vec entry) { return Same(entry, value); });
  if (found != list.end()) list.erase(found);
}

constexpr float kNearSquared = 9.99999944e-11f;

}  // namespace

// Each product and sum is its own statement so that no compiler fuses them into one rounding
// step: a match must come out the same on every device, or a level could play differently.
bool Near(glm::vec3 a, glm::vec3 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  const float xx = dx * dx;
  const float yy = dy * dy;
  const float zz = dz * dz;
  const float xy = xx + yy;
  const float squared = xy + zz;
  return squared < kNearSquared;
}

bool Near2(glm::vec2 a, glm::vec2 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float xx = dx * dx;
  const float yy = dy * dy;
  const float squared = xx + yy;
  return squared < kNearSquared;
}

bool Contains(const std::vector<glm::vec3>& list, glm::vec3 value) { return ContainsExact(list, value); }
bool Contains(const std::vector<glm::vec2>& list, glm::vec2 value) { return ContainsExact(list, value); }
void RemoveFirst(std::vector<glm::vec3>& list, glm::vec3 value) { RemoveFirstExact(list, value); }
void RemoveFirst(std::vector<glm::vec2>& list, glm::vec2 value) { RemoveFirstExact(list, value); }

void LevelModel::Filling2D(const std::vector<glm::vec3>& hollowChildren) {
  // Handed our own hollow list (a tool rebuilding a model it already holds), emptying it first
  // would lose every hollow block; the list is already what it should become.
  if (&hollowChildren == &HollowPositions) {
    RefreshPosition();
    return;
  }
  HollowPositions.clear();
  Project();
  for (glm::vec3 hollow : hollowChildren) {
    HollowPositions.push_back(hollow);
    DropHollowFront(hollow);
  }
  FlattenRepresentatives();
}

void LevelModel::RefreshPosition() {
  Project();
  for (glm::vec3 hollow : HollowPositions) DropHollowFront(hollow);
  FlattenRepresentatives();
}

// Both sorts are stable, so blocks with an equal key keep the order they had before. After the
// sort by x, blocks of one x therefore stand in ascending z (from the sort by z before it), and
// blocks with equal x and z keep the order the list had on entry. The return to 3D walks the
// list in this order, so of two equally near depths it takes the greater z, as it takes the
// greater x on the other axis.
void LevelModel::Project() {
  cubesPositions2D.clear();
  cubesPositions2DZ.clear();
  cube2Din3D.clear();
  cube2DZin3D.clear();

  // Looking along +z the block with the smallest z of a line is seen first.
  std::stable_sort(cubesPositions3D.begin(), cubesPositions3D.end(),
                   [](glm::vec3 a, glm::vec3 b) { return a.z < b.z; });
  for (glm::vec3 block : cubesPositions3D) {
    const glm::vec2 cell(block.x, block.y);
    if (!Contains(cubesPositions2D, cell)) {
      cubesPositions2D.push_back(cell);
      cube2Din3D.push_back(block);
    }
  }

  // Looking along +x the block with the smallest x of a line is seen first.
  std::stable_sort(cubesPositions3D.begin(), cubesPositions3D.end(),
                   [](glm::vec3 a, glm::vec3 b) { return a.x < b.x; });
  for (glm::vec3 block : cubesPositions3D) {
    const glm::vec2 cell(block.y, block.z);
    if (!Contains(cubesPositions2DZ, cell)) {
      cubesPositions2DZ.push_back(cell);
      cube2DZin3D.push_back(block);
    }
  }
}

// A hollow block seen first leaves its flat cell empty rather than showing the block behind it,
// so that the cube can pass through that line in the flat view.
void LevelModel::DropHollowFront(glm::vec3 hollow) {
  if (Contains(cube2DZin3D, hollow)) RemoveFirst(cube2DZin3D, hollow);
  if (Contains(cube2Din3D, hollow)) RemoveFirst(cube2Din3D, hollow);
}

void LevelModel::FlattenRepresentatives() {
  cubesPositions2DZ.clear();
  cubesPositions2D.clear();
  for (glm::vec3 block : cube2DZin3D) cubesPositions2DZ.emplace_back(block.y, block.z);
  for (glm::vec3 block : cube2Din3D) cubesPositions2D.emplace_back(block.x, block.y);
}
