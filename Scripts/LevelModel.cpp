#include "Scripts/LevelModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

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

// Exact equality (==) as a hash key: the bits of each coordinate, -0 taken as 0, which it equals.
// A coordinate that is not a number equals nothing, itself included, so it has no key.
bool KeyBits(float v, std::uint32_t& bits) {
  if (std::isnan(v)) return false;
  const float normal = v + 0.0f;
  std::memcpy(&bits, &normal, sizeof bits);  // (emscripten's library has no std::bit_cast)
  return true;
}

struct CellKey {
  std::uint64_t bits = 0;
  bool operator==(const CellKey&) const = default;
};
struct CellHash {
  std::size_t operator()(const CellKey& k) const { return std::hash<std::uint64_t>()(k.bits * 0x9E3779B97F4A7C15ull); }
};
bool KeyOf(glm::vec2 v, CellKey& key) {
  std::uint32_t a = 0, b = 0;
  if (!KeyBits(v.x, a) || !KeyBits(v.y, b)) return false;
  key.bits = (std::uint64_t(a) << 32) | b;
  return true;
}

struct BlockKey {
  std::uint32_t x = 0, y = 0, z = 0;
  bool operator==(const BlockKey&) const = default;
};
struct BlockHash {
  std::size_t operator()(const BlockKey& k) const {
    return std::hash<std::uint64_t>()(((std::uint64_t(k.x) << 32) | k.y) * 0x9E3779B97F4A7C15ull ^ k.z);
  }
};
bool KeyOf(glm::vec3 v, BlockKey& key) { return KeyBits(v.x, key.x) && KeyBits(v.y, key.y) && KeyBits(v.z, key.z); }

// Appends `cell` and `block` unless an equal cell is already listed: the first block of a line
// of sight is the one seen. A set of the cells so far keeps this linear in the blocks, where a
// walk of the list for each block grew with the square of them.
void AddIfUnseen(std::unordered_set<CellKey, CellHash>& seen, std::vector<glm::vec2>& cells,
                 std::vector<glm::vec3>& blocks, glm::vec2 cell, glm::vec3 block) {
  CellKey key;
  if (KeyOf(cell, key) && !seen.insert(key).second) return;
  cells.push_back(cell);
  blocks.push_back(block);
}

// Removes from `list`, for each entry of `hollows`, the first entry equal to it that is still
// there: what one RemoveFirst per hollow does, in one pass.
void RemoveFirstOfEach(std::vector<glm::vec3>& list, const std::unordered_map<BlockKey, int, BlockHash>& hollows) {
  if (hollows.empty()) return;
  std::unordered_map<BlockKey, int, BlockHash> left = hollows;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    BlockKey key;
    if (KeyOf(list[i], key))
      if (auto it = left.find(key); it != left.end() && it->second > 0) {
        --it->second;
        continue;
      }
    list[kept++] = list[i];
  }
  list.resize(kept);
}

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
  HollowPositions = hollowChildren;
  RefreshPosition();
}

void LevelModel::RefreshPosition() {
  Project();
  DropHollowFronts();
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

  std::unordered_set<CellKey, CellHash> seen;
  seen.reserve(cubesPositions3D.size());
  // Looking along +z the block with the smallest z of a line is seen first.
  std::stable_sort(cubesPositions3D.begin(), cubesPositions3D.end(),
                   [](glm::vec3 a, glm::vec3 b) { return a.z < b.z; });
  for (glm::vec3 block : cubesPositions3D) AddIfUnseen(seen, cubesPositions2D, cube2Din3D, {block.x, block.y}, block);

  seen.clear();
  // Looking along +x the block with the smallest x of a line is seen first.
  std::stable_sort(cubesPositions3D.begin(), cubesPositions3D.end(),
                   [](glm::vec3 a, glm::vec3 b) { return a.x < b.x; });
  for (glm::vec3 block : cubesPositions3D) AddIfUnseen(seen, cubesPositions2DZ, cube2DZin3D, {block.y, block.z}, block);
}

// A hollow block seen first leaves its flat cell empty rather than showing the block behind it,
// so that the cube can pass through that line in the flat view.
void LevelModel::DropHollowFronts() {
  std::unordered_map<BlockKey, int, BlockHash> hollows;
  for (glm::vec3 hollow : HollowPositions) {
    BlockKey key;
    if (KeyOf(hollow, key)) ++hollows[key];
  }
  RemoveFirstOfEach(cube2DZin3D, hollows);
  RemoveFirstOfEach(cube2Din3D, hollows);
}

void LevelModel::FlattenRepresentatives() {
  cubesPositions2DZ.clear();
  cubesPositions2D.clear();
  for (glm::vec3 block : cube2DZin3D) cubesPositions2DZ.emplace_back(block.y, block.z);
  for (glm::vec3 block : cube2Din3D) cubesPositions2D.emplace_back(block.x, block.y);
}
