// World placements are kept between reads and worked out again only after a change. Whatever
// changes — an object, a parent above it, its parent itself — every read must give the very
// numbers a fresh walk up the tree gives, to the bit: the puzzle compares positions exactly.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/objects/Engine.h"
#include "platform/objects/Rotation.h"

using namespace platform;

namespace {

// The world placement worked out from scratch, parent by parent, as it was before placements
// were kept.
struct Walked {
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 scale;
  glm::mat4 matrix;
};

Walked Walk(const Transform& t) {
  glm::mat4 local = glm::mat4_cast(t.localRotation());
  local[0] *= t.localScale().x;
  local[1] *= t.localScale().y;
  local[2] *= t.localScale().z;
  local[3] = glm::vec4(t.localPosition(), 1);
  const Transform* p = t.parent();
  if (!p) return {t.localPosition(), t.localRotation(), t.localScale(), local};
  const Walked up = Walk(*p);
  return {up.position + up.rotation * (up.scale * t.localPosition()), glm::normalize(up.rotation * t.localRotation()),
          up.scale * t.localScale(), up.matrix * local};
}

// Two roots; the first holds a chain three deep and a second child:
//   level -> row -> block -> marker,  level -> other;   shelf
struct Tree {
  Engine engine;
  GameObject* level = engine.CreateObject("level");
  GameObject* row = engine.CreateObject("row", level);
  GameObject* block = engine.CreateObject("block", row);
  GameObject* marker = engine.CreateObject("marker", block);
  GameObject* other = engine.CreateObject("other", level);
  GameObject* shelf = engine.CreateObject("shelf");

  Tree() {
    level->transform().SetLocalPosition({1.5f, -2, 3});
    level->transform().SetLocalRotation(QuatFromEuler({0, 30, 0}));
    level->transform().SetLocalScale(glm::vec3(2));
    row->transform().SetLocalPosition({0.25f, 1, -1});
    row->transform().SetLocalRotation(QuatFromEuler({15, 0, 5}));
    block->transform().SetLocalPosition({3, 0.5f, 0});
    marker->transform().SetLocalPosition({0, 0.6f, 0});
    marker->transform().SetLocalRotation(QuatFromEuler({90, 0, 0}));
    other->transform().SetLocalPosition({-2, 0, 7});
    shelf->transform().SetLocalPosition({10, 1, 10});
    shelf->transform().SetLocalRotation(QuatFromEuler({0, 0, 45}));
    shelf->transform().SetLocalScale({1, 3, 1});
  }
  std::vector<GameObject*> all() const { return {level, row, block, marker, other, shelf}; }
  void ReadAll() const {
    for (GameObject* o : all()) {
      (void)o->transform().position();
      (void)o->transform().LocalToWorld();
    }
  }
};

void ExpectSameAsWalk(const Tree& tree) {
  for (GameObject* o : tree.all()) {
    SCOPED_TRACE(o->name);
    const Walked fresh = Walk(o->transform());
    const Transform& t = o->transform();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(t.position()[i], fresh.position[i]) << "position " << i;
      EXPECT_EQ(t.lossyScale()[i], fresh.scale[i]) << "scale " << i;
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.rotation()[i], fresh.rotation[i]) << "rotation " << i;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_EQ(t.LocalToWorld()[c][r], fresh.matrix[c][r]) << "matrix " << c << r;
  }
}

struct Change {
  std::string name;
  std::function<void(Tree&)> apply;
};
void PrintTo(const Change& change, std::ostream* os) { *os << change.name; }

class WorldPlacementAfter : public ::testing::TestWithParam<Change> {};

TEST_P(WorldPlacementAfter, IsWhatAFreshWalkGives) {
  Tree tree;
  tree.ReadAll();  // every placement kept before the change
  GetParam().apply(tree);
  ExpectSameAsWalk(tree);
  // And kept again: a second read after the first gives the same.
  ExpectSameAsWalk(tree);
}

const Change kChanges[] = {
    {"root_moved", [](Tree& t) { t.level->transform().SetLocalPosition({4, 5, 6}); }},
    {"root_placed_in_world", [](Tree& t) { t.level->transform().SetPosition({-1, 0, 2}); }},
    {"root_rotated", [](Tree& t) { t.level->transform().SetLocalRotation(QuatFromEuler({10, 20, 30})); }},
    {"root_rescaled", [](Tree& t) { t.level->transform().SetLocalScale({1, 0.5f, 1}); }},
    {"middle_moved_in_world", [](Tree& t) { t.row->transform().SetPosition({7, 7, 7}); }},
    {"middle_turned_by_euler", [](Tree& t) { t.row->transform().SetEulerAngles({0, 90, 0}); }},
    {"middle_turned_by_local_euler", [](Tree& t) { t.row->transform().SetLocalEulerAngles({45, 0, 0}); }},
    {"middle_rotated_about_itself", [](Tree& t) { t.row->transform().Rotate({0, 0, 90}); }},
    {"middle_rotated_about_a_line", [](Tree& t) { t.row->transform().RotateAround({1, 1, 1}, {0, 1, 0}, 90); }},
    {"middle_world_rotation_set", [](Tree& t) { t.row->transform().SetRotation(QuatFromEuler({0, 0, 180})); }},
    {"leaf_rescaled", [](Tree& t) { t.marker->transform().SetLocalScale({1, 1, 4}); }},
    {"reparented_keeping_world", [](Tree& t) { t.block->SetParent(t.shelf, true); }},
    {"reparented_keeping_local", [](Tree& t) { t.block->SetParent(t.shelf, false); }},
    {"made_a_root", [](Tree& t) { t.row->SetParent(nullptr, false); }},
    {"root_given_a_parent", [](Tree& t) { t.shelf->SetParent(t.block, false); }},
    {"reparented_then_new_parent_moved",
     [](Tree& t) {
       t.block->SetParent(t.shelf, true);
       t.shelf->transform().SetLocalPosition({0, -4, 0});
     }},
    {"parent_moved_then_child_read_then_grandparent_moved",
     // The leaf's read brings its line up to date while its cousin stays out of date; the second
     // change must still reach both.
     [](Tree& t) {
       t.level->transform().SetLocalPosition({0, 9, 0});
       (void)t.marker->transform().position();
       t.row->transform().SetLocalPosition({2, 2, 2});
       (void)t.block->transform().position();
       t.level->transform().SetLocalScale(glm::vec3(3));
     }},
    {"two_changes_without_a_read",
     [](Tree& t) {
       t.row->transform().SetLocalPosition({1, 1, 1});
       t.level->transform().SetLocalRotation(QuatFromEuler({0, 45, 0}));
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, WorldPlacementAfter, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

// The way the game uses it: a piece read every frame while it rests, then its level lifted, its
// level swapped, the piece handed to another parent — each read right after the change.
TEST(WorldPlacement, ARestingPieceFollowsEachChangeAboveItAtOnce) {
  Engine engine;
  GameObject* levels = engine.CreateObject("Levels");
  GameObject* level = engine.CreateObject("level", levels);
  GameObject* piece = engine.CreateObject("piece", level);
  piece->transform().SetLocalPosition({2, 0, 3});
  EXPECT_EQ(piece->transform().position(), glm::vec3(2, 0, 3));
  EXPECT_EQ(piece->transform().position(), glm::vec3(2, 0, 3));

  levels->transform().SetLocalPosition({0, 1, 0});
  EXPECT_EQ(piece->transform().position(), glm::vec3(2, 1, 3));

  level->transform().SetLocalRotation(AngleAxis(90, glm::vec3(0, 1, 0)));
  const glm::vec3 turned = piece->transform().position();
  EXPECT_NEAR(turned.x, 3, 1e-5f);
  EXPECT_NEAR(turned.z, -2, 1e-5f);

  level->transform().SetLocalScale(glm::vec3(2));
  EXPECT_NEAR(piece->transform().position().x, 6, 1e-5f);
  EXPECT_EQ(piece->transform().lossyScale(), glm::vec3(2));

  GameObject* other = engine.CreateObject("other");
  other->transform().SetLocalPosition({10, 0, 0});
  const glm::vec3 before = piece->transform().position();
  piece->SetParent(other, true);
  EXPECT_NEAR(glm::length(piece->transform().position() - before), 0, 1e-5f);
  other->transform().SetLocalPosition({20, 0, 0});
  EXPECT_NEAR(piece->transform().position().x, before.x + 10, 1e-4f);
  EXPECT_EQ(piece->transform().lossyScale(), piece->transform().localScale());

  // A parent destroyed at once leaves no stale placement behind in a piece that moved away.
  engine.DestroyImmediate(level);
  other->transform().SetLocalPosition({0, 0, 0});
  EXPECT_NEAR(piece->transform().position().x, before.x - 10, 1e-4f);
}

}  // namespace
