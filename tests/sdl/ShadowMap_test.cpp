// The sun's shadow map is kept while nothing that casts changes, and drawn again after every kind
// of change the game makes: a roll, a lift, a rotation, a level load, the sun turning. Each is
// checked by where the shadow falls in the picture, and by the frame after it drawing no shadow
// pass and giving the same picture.
#include "tests/sdl/SdlTestKit.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/objects/Rotation.h"

using namespace platform;
using namespace sdltest;

namespace {

const Color kBackground{0.05f, 0.05f, 0.08f, 1};
const Color kStone{0.9f, 0.9f, 0.9f, 1};

// The sun travels +z and down at 45 degrees; turned, it travels -z.
const glm::quat kSunTowardsPlusZ = QuatFromEuler({45, 0, 0});
const glm::quat kSunTowardsMinusZ = QuatFromEuler({45, 180, 0});

int Brightness(Rgb c) { return c.r + c.g + c.b; }

class ShadowMapKept;

struct ShadowChange {
  const char* name;
  std::function<void(ShadowMapKept&)> apply;
  float darkAfter;  // z of a floor point the shadow covers after the change
  float litAfter;   // z of one it has left, or that it never reached
};
void PrintTo(const ShadowChange& c, std::ostream* os) { *os << c.name; }

class ShadowScene : public SceneFixture {
 public:
  // A floor one cell wide and nine deep seen from straight above, and a block floating one cell
  // over it at world (0, 1, 0), held by a parent one cell behind it. Its shadow falls on the
  // floor's cells at z 0.5 to 1.5, beyond the block as seen from above.
  void OpenLevel(glm::vec3 blockAt, std::vector<glm::vec3> resting = {}) {
    Open([this, blockAt, resting](Scene& s) {
      camera = AddCamera(s, {0, 12, 0}, QuatFromEuler({90, 0, 0}), 1, kBackground);
      auto stone = std::make_shared<Material>("lit", kStone);
      for (int x = -1; x <= 1; ++x)
        for (int z = -4; z <= 4; ++z) AddCube(s, "Floor", {x, 0, z}, stone);
      pieces = s.CreateObject("Pieces");
      pieces->transform().SetPosition({0, 0, -1});
      block = AddCube(s, "Block", blockAt, stone);
      for (glm::vec3 at : resting) AddCube(s, "Resting", at, stone);
      block->SetParent(pieces, true);
      sun = s.CreateObject("Sun");
      sun->transform().SetRotation(kSunTowardsPlusZ);
      sun->AddComponent<Light>()->shadowStrength = 1;
    });
    Step();
  }
  // The next level: a fresh engine whose block stands at `blockAt`.
  void LoadLevel(glm::vec3 blockAt) {
    Restart();
    OpenLevel(blockAt);
  }
  Rgb FloorAt(const gles::Picture& p, float z) const { return At(p, Project(*camera, {0.2f, 0.5f, z})); }
  bool Dark(const gles::Picture& p, float z) const {
    return Brightness(FloorAt(p, z)) < Brightness(FloorAt(p, 3.5f)) - 60;
  }

  Camera* camera = nullptr;
  GameObject* pieces = nullptr;
  GameObject* block = nullptr;
  GameObject* sun = nullptr;
};

class ShadowMapKept : public ShadowScene, public ::testing::WithParamInterface<ShadowChange> {};

TEST_P(ShadowMapKept, IsDrawnAgainAfterTheChangeAndNotAfter) {
  OpenLevel({0, 1, 0});
  gles::FrameStats first, rest;
  Draw(&first);
  const gles::Picture before = Draw(&rest);
  ASSERT_LT(rest.drawCalls, first.drawCalls) << "a level at rest draws no shadow pass";
  ASSERT_TRUE(Dark(before, 1.0f));
  ASSERT_FALSE(Dark(before, -1.0f));
  ASSERT_FALSE(Dark(before, 2.2f));

  GetParam().apply(*this);
  Step();
  gles::FrameStats changed, after;
  const gles::Picture moved = Draw(&changed);
  EXPECT_GT(changed.drawCalls, rest.drawCalls);
  EXPECT_TRUE(Dark(moved, GetParam().darkAfter)) << FloorAt(moved, GetParam().darkAfter);
  EXPECT_FALSE(Dark(moved, GetParam().litAfter)) << FloorAt(moved, GetParam().litAfter);

  Step();
  const gles::Picture resting = Draw(&after);
  EXPECT_EQ(after.drawCalls, rest.drawCalls);
  EXPECT_TRUE(resting.rgba == moved.rgba) << "the kept map gives the same shadows";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ShadowMapKept,
    ::testing::Values(
        ShadowChange{"roll", [](ShadowMapKept& t) { t.block->transform().SetPosition({0, 1, -2}); }, -1.0f, 1.0f},
        ShadowChange{"lift", [](ShadowMapKept& t) { t.block->transform().SetPosition({0, 2, 0}); }, 2.2f, -1.0f},
        // The block turns with its parent, half a turn about the parent's own vertical.
        ShadowChange{"rotation",
                     [](ShadowMapKept& t) {
                       t.pieces->transform().RotateAround({0, 0, -1}, {0, 1, 0}, 180);
                     },
                     -1.0f, 1.0f},
        ShadowChange{"level_load",
                     [](ShadowMapKept& t) { t.LoadLevel({0, 1, -2}); },
                     -1.0f, 1.0f},
        ShadowChange{"light", [](ShadowMapKept& t) { t.sun->transform().SetRotation(kSunTowardsMinusZ); }, -1.0f,
                     1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// One piece moving inside the level's frame redraws only the part of the map it covers: its
// shadow goes with it, and the resting block's shadow beside it stays.
TEST_F(ShadowScene, APieceMovingBesideRestingOnesTakesOnlyItsOwnShadowAlong) {
  OpenLevel({0, 1, 0}, {{0, 1, -3}});
  Draw();
  const gles::Picture before = Draw();
  ASSERT_TRUE(Dark(before, 1.0f));
  ASSERT_TRUE(Dark(before, -2.0f));
  block->transform().SetPosition({0, 1, 2});
  Step();
  const gles::Picture moved = Draw();
  EXPECT_TRUE(Dark(moved, 3.0f)) << FloorAt(moved, 3.0f);
  EXPECT_FALSE(Dark(moved, 1.0f)) << FloorAt(moved, 1.0f);
  EXPECT_TRUE(Dark(moved, -2.0f)) << FloorAt(moved, -2.0f);
  // Turned within its cell, as a floating pick-up turns: the other shadow is untouched.
  block->transform().SetRotation(QuatFromEuler({0, 30, 0}));
  Step();
  const gles::Picture turned = Draw();
  EXPECT_TRUE(Dark(turned, 3.0f));
  EXPECT_EQ(Brightness(FloorAt(turned, -2.0f)), Brightness(FloorAt(moved, -2.0f)));
}

// Set to draw the map every frame (the side-by-side benchmark's fair mode), the renderer draws the
// shadow pass on a level at rest too, and gives the picture the kept map gives.
TEST_F(ShadowScene, SetToDrawTheMapEveryFrameDrawsItAtRestToo) {
  OpenLevel({0, 1, 0});
  gles::FrameStats first, rest;
  Draw(&first);
  const gles::Picture kept = Draw(&rest);
  ASSERT_LT(rest.drawCalls, first.drawCalls);
  setenv("DIMROLL_SHADOWS_EVERY_FRAME", "1", 1);
  const std::unique_ptr<gles::Renderer> everyFrame = gles::Renderer::Create(nullptr);
  unsetenv("DIMROLL_SHADOWS_EVERY_FRAME");
  gles::FrameStats drawn, again;
  Draw(&drawn, everyFrame.get());
  const gles::Picture redrawn = Draw(&again, everyFrame.get());
  EXPECT_EQ(again.drawCalls, first.drawCalls);
  EXPECT_TRUE(redrawn.rgba == kept.rgba);
}

}  // namespace
