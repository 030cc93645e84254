#include "Scripts/LevelModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using glm::vec2;
using glm::vec3;
using Blocks = std::vector<vec3>;
using Flats = std::vector<vec2>;

// ---- Tolerance and exact list helpers -----------------------------------------------------

struct NearCase {
  const char* what;
  vec3 a, b;
  bool near;
};

class NearTest : public testing::TestWithParam<NearCase> {};

TEST_P(NearTest, MatchesWithinOneHundredThousandth) {
  const NearCase& c = GetParam();
  SCOPED_TRACE(c.what);
  EXPECT_EQ(Near(c.a, c.b), c.near);
  EXPECT_EQ(Near(c.b, c.a), c.near) << "the test is symmetric";
  EXPECT_EQ(Near2(vec2(c.a.x, c.a.y), vec2(c.b.x, c.b.y)),
            Near(vec3(c.a.x, c.a.y, 0), vec3(c.b.x, c.b.y, 0)));
}

INSTANTIATE_TEST_SUITE_P(
    LevelModel, NearTest,
    testing::Values(NearCase{"same cell", {1, 2, 3}, {1, 2, 3}, true},
                    NearCase{"0.9e-5 apart", {1, 2, 3}, {1 + 0.9e-5f, 2, 3}, true},
                    // 1e-5 squared rounds to exactly the bound, and the bound itself is outside.
                    NearCase{"exactly 1e-5 apart", {0, 0, 0}, {1e-5f, 0, 0}, false},
                    NearCase{"1.1e-5 apart", {0, 0, 0}, {0, 0, 1.1e-5f}, false},
                    // Each component alone is within 1e-5, the distance is not.
                    NearCase{"0.8e-5 on two axes", {0, 0, 0}, {0.8e-5f, 0.8e-5f, 0}, false},
                    NearCase{"neighbour cell", {0, 0, 0}, {0, 1, 0}, false},
                    NearCase{"minus zero", {-0.0f, 0, 0}, {0, 0, 0}, true}),
    [](const testing::TestParamInfo<NearCase>& info) { return "Case" + std::to_string(info.index); });

TEST(LevelModelLists, ContainsComparesExactly) {
  const Blocks blocks = {{1, 2, 3}, {0, 0, 0}};
  EXPECT_TRUE(Contains(blocks, vec3(1, 2, 3)));
  EXPECT_FALSE(Contains(blocks, vec3(1, 2, 3 + 1e-6f))) << "a near position is not a member";
  EXPECT_TRUE(Contains(blocks, vec3(-0.0f, 0, 0))) << "-0 == 0";
  EXPECT_FALSE(Contains(Blocks{}, vec3(0, 0, 0)));

  const Flats flats = {{4, 5}};
  EXPECT_TRUE(Contains(flats, vec2(4, 5)));
  EXPECT_FALSE(Contains(flats, vec2(5, 4)));
}

TEST(LevelModelLists, RemoveFirstTakesOnlyTheFirstEqualEntry) {
  Blocks blocks = {{1, 0, 0}, {2, 0, 0}, {1, 0, 0}};
  RemoveFirst(blocks, vec3(1, 0, 0));
  EXPECT_EQ(blocks, (Blocks{{2, 0, 0}, {1, 0, 0}}));

  RemoveFirst(blocks, vec3(2, 0, 1e-6f));  // near, not equal: stays
  RemoveFirst(blocks, vec3(7, 7, 7));      // absent: nothing happens
  EXPECT_EQ(blocks, (Blocks{{2, 0, 0}, {1, 0, 0}}));

  Flats flats = {{0, 1}, {0, 1}};
  RemoveFirst(flats, vec2(0, 1));
  EXPECT_EQ(flats, (Flats{{0, 1}}));
}

// ---- Projections --------------------------------------------------------------------------

LevelModel Build(Blocks blocks, const Blocks& hollows = {}) {
  LevelModel model;
  model.cubesPositions3D = std::move(blocks);
  model.Filling2D(hollows);
  return model;
}

// The flat lists are the representatives' coordinates, in the same order.
void ExpectFlatListsFollowRepresentatives(const LevelModel& m) {
  ASSERT_EQ(m.cubesPositions2D.size(), m.cube2Din3D.size());
  for (std::size_t i = 0; i < m.cube2Din3D.size(); ++i) {
    EXPECT_EQ(m.cubesPositions2D[i], vec2(m.cube2Din3D[i].x, m.cube2Din3D[i].y));
  }
  ASSERT_EQ(m.cubesPositions2DZ.size(), m.cube2DZin3D.size());
  for (std::size_t i = 0; i < m.cube2DZin3D.size(); ++i) {
    EXPECT_EQ(m.cubesPositions2DZ[i], vec2(m.cube2DZin3D[i].y, m.cube2DZin3D[i].z));
  }
}

TEST(LevelModelProjection, FrontMostBlockRepresentsEachFlatCell) {
  // Given back to front, so that the front-most block is found by sorting, not by input order.
  for (const Blocks& input : {Blocks{{0, 0, 0}, {0, 0, 2}}, Blocks{{0, 0, 2}, {0, 0, 0}}}) {
    const LevelModel m = Build(input);
    EXPECT_EQ(m.cubesPositions2D, (Flats{{0, 0}}));
    EXPECT_EQ(m.cube2Din3D, (Blocks{{0, 0, 0}}));
    EXPECT_EQ(m.cubesPositions2DZ, (Flats{{0, 0}, {0, 2}}));
    EXPECT_EQ(m.cube2DZin3D, (Blocks{{0, 0, 0}, {0, 0, 2}}));
    ExpectFlatListsFollowRepresentatives(m);
  }
}

TEST(LevelModelProjection, SeenAlongXTheSmallestXIsInFront) {
  const LevelModel m = Build({{3, 1, 4}, {-2, 1, 4}, {0, 1, 4}, {0, 0, 4}});
  EXPECT_EQ(m.cubesPositions2DZ, (Flats{{1, 4}, {0, 4}}));
  EXPECT_EQ(m.cube2DZin3D, (Blocks{{-2, 1, 4}, {0, 0, 4}}));
  EXPECT_EQ(m.cubesPositions2D.size(), 4u) << "four different (x, y) cells";
  ExpectFlatListsFollowRepresentatives(m);
}

TEST(LevelModelProjection, HollowBlockInFrontEmptiesItsFlatCell) {
  const LevelModel m = Build({{0, 0, 0}, {0, 0, 1}}, {{0, 0, 0}});
  EXPECT_TRUE(m.cubesPositions2D.empty()) << "no fall-back to the solid block behind";
  EXPECT_TRUE(m.cube2Din3D.empty());
  EXPECT_EQ(m.cubesPositions2DZ, (Flats{{0, 1}}));
  EXPECT_EQ(m.cube2DZin3D, (Blocks{{0, 0, 1}}));
  // Solid in space: still a block, and listed as hollow.
  EXPECT_TRUE(Contains(m.cubesPositions3D, vec3(0, 0, 0)));
  EXPECT_EQ(m.HollowPositions, (Blocks{{0, 0, 0}}));
}

TEST(LevelModelProjection, HollowBlockBehindChangesNothingAlongThatAxis) {
  const LevelModel m = Build({{0, 0, 1}, {0, 0, 0}}, {{0, 0, 1}});
  EXPECT_EQ(m.cube2Din3D, (Blocks{{0, 0, 0}}));
  EXPECT_EQ(m.cubesPositions2D, (Flats{{0, 0}}));
  // Along x the hollow block is the only one of its line, so it is in front there.
  EXPECT_EQ(m.cubesPositions2DZ, (Flats{{0, 0}}));
}

TEST(LevelModelProjection, EmptyLevelGivesEmptyLists) {
  LevelModel m = Build({{5, 5, 5}}, {{5, 5, 5}});
  m.cubesPositions3D.clear();
  m.Filling2D({});
  EXPECT_TRUE(m.cubesPositions2D.empty());
  EXPECT_TRUE(m.cubesPositions2DZ.empty());
  EXPECT_TRUE(m.cube2Din3D.empty());
  EXPECT_TRUE(m.cube2DZin3D.empty());
  EXPECT_TRUE(m.HollowPositions.empty()) << "Filling2D starts the hollow list afresh";
}

TEST(LevelModelProjection, BlockListEndsSortedByXThenZ) {
  // Equal x keeps ascending z from the first sort; equal x and z keep the order given.
  const LevelModel m = Build({{1, 0, 0}, {0, 0, 2}, {0, 5, 1}, {0, 3, 1}, {-1, 0, 9}});
  EXPECT_EQ(m.cubesPositions3D, (Blocks{{-1, 0, 9}, {0, 5, 1}, {0, 3, 1}, {0, 0, 2}, {1, 0, 0}}));
}

TEST(LevelModelProjection, RefreshKeepsTheHollowListAndUsesIt) {
  LevelModel m = Build({{0, 0, 0}, {0, 0, 1}, {2, 0, 0}}, {{0, 0, 0}});
  // A gadget moves the hollow block from (0, 0, 0) to (2, 0, -1), in front of (2, 0, 0).
  RemoveFirst(m.cubesPositions3D, vec3(0, 0, 0));
  RemoveFirst(m.HollowPositions, vec3(0, 0, 0));
  m.cubesPositions3D.push_back({2, 0, -1});
  m.HollowPositions.push_back({2, 0, -1});
  m.RefreshPosition();

  EXPECT_EQ(m.HollowPositions, (Blocks{{2, 0, -1}}));
  EXPECT_EQ(m.cube2Din3D, (Blocks{{0, 0, 1}})) << "(0, 0) shows the solid block; (2, 0) is hidden by hollow";
  EXPECT_TRUE(Contains(m.cubesPositions2DZ, vec2(0, 0))) << "(0, 0, 0) is empty now; (2, 0, 0) shows";
  EXPECT_FALSE(Contains(m.cubesPositions2DZ, vec2(0, -1)));
  ExpectFlatListsFollowRepresentatives(m);
}

TEST(LevelModelProjection, FillingFromItsOwnHollowListKeepsIt) {
  LevelModel m = Build({{0, 0, 0}, {0, 0, 1}}, {{0, 0, 0}});
  m.Filling2D(m.HollowPositions);
  EXPECT_EQ(m.HollowPositions, (Blocks{{0, 0, 0}}));
  EXPECT_TRUE(m.cube2Din3D.empty());
}

TEST(LevelModelProjection, RebuildingGivesTheSameProjections) {
  LevelModel m = Build({{0, 0, 0}, {1, 0, 0}, {1, 1, 2}, {2, 0, 3}, {2, 1, 3}}, {{1, 1, 2}});
  const LevelModel before = m;
  m.RefreshPosition();
  EXPECT_EQ(m.cubesPositions3D, before.cubesPositions3D);
  EXPECT_EQ(m.cube2Din3D, before.cube2Din3D);
  EXPECT_EQ(m.cube2DZin3D, before.cube2DZin3D);
  EXPECT_EQ(m.cubesPositions2D, before.cubesPositions2D);
  EXPECT_EQ(m.cubesPositions2DZ, before.cubesPositions2DZ);
}

// The projections as the rules state them, one list walk per block and per hollow: the game's
// model must give exactly this, in the same order, however it finds the cells it has seen.
LevelModel Reference(Blocks blocks, const Blocks& hollows) {
  LevelModel m;
  m.cubesPositions3D = std::move(blocks);
  m.HollowPositions = hollows;
  std::stable_sort(m.cubesPositions3D.begin(), m.cubesPositions3D.end(), [](vec3 a, vec3 b) { return a.z < b.z; });
  Flats seen;
  for (vec3 b : m.cubesPositions3D)
    if (!Contains(seen, vec2(b.x, b.y))) {
      seen.push_back({b.x, b.y});
      m.cube2Din3D.push_back(b);
    }
  std::stable_sort(m.cubesPositions3D.begin(), m.cubesPositions3D.end(), [](vec3 a, vec3 b) { return a.x < b.x; });
  seen.clear();
  for (vec3 b : m.cubesPositions3D)
    if (!Contains(seen, vec2(b.y, b.z))) {
      seen.push_back({b.y, b.z});
      m.cube2DZin3D.push_back(b);
    }
  for (vec3 h : hollows) {
    RemoveFirst(m.cube2DZin3D, h);
    RemoveFirst(m.cube2Din3D, h);
  }
  for (vec3 b : m.cube2Din3D) m.cubesPositions2D.emplace_back(b.x, b.y);
  for (vec3 b : m.cube2DZin3D) m.cubesPositions2DZ.emplace_back(b.y, b.z);
  return m;
}

// Bit for bit, so that -0 and 0 (equal, but spelled apart) must come out where the rules put them.
bool SameBits(const Blocks& a, const Blocks& b) {
  // (An empty list may have no storage at all, which memcmp must not be given.)
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(vec3)) == 0);
}

// Random small levels dense enough that most lines of sight hold several blocks, with blocks
// listed twice, -0 beside 0, hollows listed twice and hollows of no block.
TEST(LevelModelProjection, GivesWhatTheRulesGiveOnRandomLevels) {
  std::mt19937 random(20);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto coordinate = [&] {
      const float v = float(int(random() % 5) - 2);
      return v == 0 && random() % 3 == 0 ? -0.0f : v;
    };
    Blocks blocks, hollows;
    for (int n = int(random() % 60); n > 0; --n) blocks.push_back({coordinate(), coordinate(), coordinate()});
    for (int n = int(random() % 8); n > 0; --n)
      hollows.push_back(random() % 4 && !blocks.empty() ? blocks[random() % blocks.size()]
                                                         : vec3(coordinate(), coordinate(), coordinate()));
    const LevelModel expected = Reference(blocks, hollows);
    LevelModel m;
    m.cubesPositions3D = blocks;
    m.Filling2D(hollows);
    EXPECT_TRUE(SameBits(m.cubesPositions3D, expected.cubesPositions3D));
    EXPECT_TRUE(SameBits(m.cube2Din3D, expected.cube2Din3D));
    EXPECT_TRUE(SameBits(m.cube2DZin3D, expected.cube2DZin3D));
    EXPECT_EQ(m.cubesPositions2D, expected.cubesPositions2D);
    EXPECT_EQ(m.cubesPositions2DZ, expected.cubesPositions2DZ);
    EXPECT_EQ(m.HollowPositions, hollows);
  }
}

}  // namespace
