// What helps the player find things, as drawn: the cube's ghost shows where a block hides the
// cube and nowhere else, the finish's ring shows over a block that hides the finish, and a
// cloud between the camera and the level never hides a block; in the 3D view and a flat one.
#include <string>

#include "tests/sdl/SdlTestKit.h"

using namespace platform;
using namespace sdltest;

namespace {

const Color kBackground{0.05f, 0.05f, 0.08f, 1};
const Color kCube{0.9f, 0.1f, 0.1f, 1};
const Color kWall{0.5f, 0.5f, 0.5f, 1};
const Color kInk{0.1f, 0.1f, 0.9f, 1};
const Color kFill{0.1f, 0.9f, 0.1f, 0.45f};
const Color kRing{0.5f, 0.0f, 0.45f, 1};
const glm::quat kAlongZ{1, 0, 0, 0};

struct ViewCase {
  const char* name;
  float orthographicWeight;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class FindingThings : public SceneFixture, public ::testing::WithParamInterface<ViewCase> {
 protected:
  Camera* OpenWith(const std::function<void(Scene&)>& build) {
    Camera* camera = nullptr;
    Open([&](Scene& s) {
      camera = AddCamera(s, {0, 0, -12}, kAlongZ, GetParam().orthographicWeight, kBackground);
      build(s);
    });
    Step();
    return camera;
  }
  void Show(const char* name, bool shown) {
    GameObject* o = engine->Find(name);
    ASSERT_NE(o, nullptr) << name;
    o->SetActive(shown);
  }
};

}  // namespace

TEST_P(FindingThings, TheCubesGhostShowsWhereABlockHidesTheCubeAndNowhereElse) {
  Camera* camera = OpenWith([](Scene& s) {
    GameObject* cube = AddCube(s, "Cube", {0, 0, 3}, Flat(kCube));
    GameObject* ghost = s.CreateObject("Ghost", cube);
    ghost->transform().SetLocalScale(glm::vec3(kOutlineBoxScale));
    auto outline = std::make_shared<Material>("outline", kInk);
    outline->SetColor("_ColorHigh", kFill);
    ghost->AddComponent<MeshRenderer>(outline);
    // The wall hides the cube's right half.
    AddCube(s, "Wall", {0.5f, 0, 0}, Flat(kWall));
  });
  const gles::Picture with = Draw();
  Show("Ghost", false);
  const gles::Picture without = Draw();

  // The cube's box on the screen.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int c = 0; c < 8; ++c) {
    const glm::vec2 p = Project(
        *camera, glm::vec3(0, 0, 3) + 0.5f * glm::vec3((c & 1) ? 1 : -1, (c & 2) ? 1 : -1, (c & 4) ? 1 : -1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  int changed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (Distance(PixelAt(with, x, y), PixelAt(without, x, y)) == 0) continue;
      ++changed;
      // Only over the wall, and only where the cube is behind it.
      EXPECT_LT(Distance(PixelAt(without, x, y), ToRgb(kWall)), 12) << "at " << x << "," << y;
      EXPECT_TRUE(x >= lo.x - 1 && x <= hi.x + 1 && y >= lo.y - 1 && y <= hi.y + 1) << "at " << x << "," << y;
      if (HasFailure()) return;
    }
  EXPECT_GT(changed, 100) << "the hidden half of the cube shows no ghost";
  // The hidden half shows the ghost's fill; the seen half is the cube as it is (above, no pixel
  // off the wall changed).
  const Rgb hidden = At(with, Project(*camera, {0.25f, 0, 2.5f}));
  EXPECT_GT(hidden.g, hidden.r + 40) << hidden;
  EXPECT_LT(Distance(At(with, Project(*camera, {-0.25f, 0, 2.5f})), ToRgb(kCube)), 24);
}

TEST_P(FindingThings, TheFinishsRingShowsOverABlockThatHidesTheFinish) {
  Camera* camera = OpenWith([](Scene& s) {
    GameObject* finish = AddCube(s, "Finish", {0, 0, 3}, Flat({0.95f, 0.85f, 0.1f, 1}));
    GameObject* beacon = s.CreateObject("Beacon", finish);
    beacon->transform().SetLocalScale(glm::vec3(2.6f));
    beacon->AddComponent<MeshRenderer>(std::make_shared<Material>("beacon", kRing), MeshKind::Quad);
    AddCube(s, "Wall", {0, 0, 0}, Flat(kWall))->transform().SetLocalScale({4, 4, 1});
  });
  const gles::Picture with = Draw();
  Show("Beacon", false);
  const gles::Picture without = Draw();
  // On the ring, round the finish's middle: the ring's colour where the wall was.
  const float radius = 0.6f * 1.3f;
  for (glm::vec2 d : {glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(-1, 0), glm::vec2(0, -1)}) {
    const glm::vec3 on = glm::vec3(0, 0, 3) + glm::vec3(d * radius, 0);
    EXPECT_LT(Distance(At(without, Project(*camera, on)), ToRgb(kWall)), 12);
    EXPECT_LT(Distance(At(with, Project(*camera, on)), ToRgb(kRing)), 60) << At(with, Project(*camera, on));
  }
  // The middle stays clear enough to show what lies there.
  EXPECT_LT(Distance(At(with, Project(*camera, {0, 0, 3})), ToRgb(kWall)), 12);
}

TEST_P(FindingThings, ACloudBetweenTheCameraAndTheLevelNeverHidesABlock) {
  OpenWith([](Scene& s) {
    AddCube(s, "Level", {0, 0, 0}, Flat(kCube))->transform().SetLocalScale({2, 2, 2});
    GameObject* cloud =
        AddCube(s, "Cloud", {0.5f, 0.3f, -5}, std::make_shared<Material>("cloud", Color{1, 1, 1, 0.8f}));
    cloud->transform().SetLocalScale({3.5f, 1.2f, 2});
  });
  const gles::Picture with = Draw();
  Show("Cloud", false);
  const gles::Picture without = Draw();
  int blockPixels = 0, cloudPixels = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb a = PixelAt(with, x, y), b = PixelAt(without, x, y);
      if (Distance(b, ToRgb(kCube)) == 0) {
        ++blockPixels;
        EXPECT_EQ(Distance(a, b), 0) << "the cloud covers the block at " << x << "," << y;
        if (HasFailure()) return;
      } else if (Distance(a, b) > 30) {
        ++cloudPixels;
      }
    }
  EXPECT_GT(blockPixels, 400);
  EXPECT_GT(cloudPixels, 400) << "the cloud is not drawn at all";
}

INSTANTIATE_TEST_SUITE_P(Views, FindingThings, ::testing::Values(ViewCase{"ThreeD", 0}, ViewCase{"Flat", 1}),
                         [](const auto& info) { return std::string(info.param.name); });
