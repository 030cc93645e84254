// The ambience as drawn: the game scene's palette reaches the picture (the sky and the blocks
// change colour through a cycle), and clouds and the menu's decoration are drawn.
#include <set>

#include "Scripts/ColDetector.h"
#include "Scripts/CubeMovement.h"
#include "platform/objects/Rotation.h"
#include "scenes/GamePalette.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuAmbience.h"
#include "tests/sdl/SdlTestKit.h"

using namespace platform;
using namespace sdltest;

namespace {

int Changed(const gles::Picture& a, const gles::Picture& b, int tolerance) {
  int count = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (Distance(PixelAt(a, x, y), PixelAt(b, x, y)) > tolerance) ++count;
  return count;
}

class Ambience : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ResetGameStatics();
  }
  void TearDown() override {
    SceneFixture::TearDown();
    ResetGameStatics();
    Random::Global().Seed(0);
  }
  void OpenGame(int level) {
    GameOptions options;
    options.level = level;
    std::string error;
    ASSERT_TRUE(RegisterGameScenes(*engine, options, error)) << error;
    ASSERT_TRUE(engine->OpenScene("SampleScene"));
  }
  void Show(const char* name, bool shown) {
    GameObject* o = engine->Find(name);
    ASSERT_NE(o, nullptr) << name;
    o->SetActive(shown);
  }
};

}  // namespace

TEST_F(Ambience, ThePalettesColoursReachTheSkyAndTheBlocksThroughACycle) {
  OpenGame(0);
  Show("Clouds", false);  // the sky is read where a cloud might drift
  const GamePalette palette = GameScenePalette();
  const std::size_t entries = palette.fogColors.size();
  Step(200);  // the cover is gone and the 3D camera has settled
  ASSERT_TRUE(ColDetector::colDetector && ColDetector::colDetector->Player);
  const glm::vec3 cube = ColDetector::colDetector->Player->transform().position();
  // The top of the block farthest from the cube: the cube's own blink stays out of it.
  glm::vec3 farthest = cube;
  for (glm::vec3 b : ColDetector::colDetector->cubesPositions3D)
    if (glm::distance(b, cube) > glm::distance(farthest, cube)) farthest = b;
  const glm::vec2 blockAt = Project(*Camera::main(), farthest + glm::vec3(0, 0.5f, 0));
  // Low on the left, above the control panel: sky, where the backdrop is nearly the background.
  const glm::vec2 skyAt(3, kHeight * 0.78f);

  std::vector<Rgb> blocks;
  for (std::size_t visit = 0; visit < entries; ++visit) {
    // Right after the next arrival, the picture stands on one palette entry.
    const int before = engine->store().GetInt("index");
    for (int i = 0; i < 60 * 16 && engine->store().GetInt("index") == before; ++i) Step();
    const int entry = engine->store().GetInt("index") - 1;
    SCOPED_TRACE("entry " + std::to_string(entry));
    const gles::Picture picture = Draw();
    const Rgb fog = ToRgb(palette.fogColors[static_cast<std::size_t>(entry)]);
    EXPECT_LT(Distance(At(picture, skyAt), fog), 24) << At(picture, skyAt) << " vs " << fog;
    blocks.push_back(At(picture, blockAt));
    EXPECT_GT(Distance(blocks.back(), fog), 60) << "a block melts into the sky";
  }
  // The blocks took a colour of their own at every entry.
  for (std::size_t i = 0; i < blocks.size(); ++i)
    for (std::size_t j = i + 1; j < blocks.size(); ++j)
      EXPECT_GT(Distance(blocks[i], blocks[j]), 6) << "entries " << i << " and " << j << ": " << blocks[i];
}

TEST_F(Ambience, CloudsAreDrawnSoftAndSeeThrough) {
  OpenGame(0);
  Step(200);
  const gles::Picture with = Draw();
  Show("Clouds", false);
  const gles::Picture without = Draw();
  const int changed = Changed(with, without, 12);
  EXPECT_GT(changed, kWidth * kHeight / 100) << "the clouds hardly show";
  // Mist lightens what is behind it and never covers it outright.
  int lighter = 0, solidWhite = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb a = PixelAt(with, x, y), b = PixelAt(without, x, y);
      if (Distance(a, b) <= 12) continue;
      lighter += a.r + a.g + a.b > b.r + b.g + b.b;
      solidWhite += a.r > 250 && a.g > 250 && a.b > 250;
    }
  EXPECT_GT(lighter, changed * 9 / 10);
  EXPECT_EQ(solidWhite, 0);
}

TEST_F(Ambience, TheMenusForestAndDesertAreDrawnAroundTheLevel) {
  Open([](Scene& scene) {
    const glm::vec3 eye(3, 11, -15), target(3, 0, 6);
    const glm::vec3 f = glm::normalize(target - eye);
    const glm::vec3 r = glm::normalize(glm::cross(glm::vec3(0, 1, 0), f));
    const glm::quat look = glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
    AddCamera(scene, eye, look, 0, Color{0.55f, 0.72f, 0.86f, 1})->fieldOfView = 60;
    AddMenuAmbience(scene);
  });
  Step();
  Show("Clouds", false);
  Show("forest", false);
  Show("desert", false);
  const gles::Picture bare = Draw();
  Show("forest", true);
  const gles::Picture forest = Draw();
  Show("forest", false);
  Show("desert", true);
  const gles::Picture desert = Draw();
  EXPECT_GT(Changed(bare, forest, 20), kWidth * kHeight / 50);
  EXPECT_GT(Changed(bare, desert, 20), kWidth * kHeight / 50);
  EXPECT_GT(Changed(forest, desert, 20), kWidth * kHeight / 50);
  // Each in its own colours: leaves are green, the desert's sand and stone are warm.
  auto share = [&](const gles::Picture& p, auto test) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) n += test(PixelAt(p, x, y));
    return n;
  };
  auto green = [](Rgb c) { return c.g > c.r + 25 && c.g > c.b + 10; };
  auto warm = [](Rgb c) { return c.r > c.b + 30; };
  EXPECT_GT(share(forest, green), 4 * share(bare, green) + 50);
  EXPECT_GT(share(desert, warm), 4 * share(bare, warm) + 50);
}
