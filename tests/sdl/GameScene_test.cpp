// The game scene as the player sees it through the window backend: the cover that fades out as
// the scene opens, and a level's blocks drawn where the level model puts them.
#include "tests/sdl/SdlTestKit.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Scripts/CameraManagement.h"
#include "Scripts/ColDetector.h"
#include "platform/backends/desktop/DesktopFileSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameScenes.h"

using namespace platform;
using namespace sdltest;

class GameScene : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ResetGameStatics();
    folder = std::filesystem::path(testing::TempDir()) /
             ("dimroll_game_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
              std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "levels");
  }
  void TearDown() override {
    SceneFixture::TearDown();
    ResetGameStatics();
    std::filesystem::remove_all(folder);
  }

  // The game scene of level 0, from `level` when given (a level file's text) or the built-in one.
  void OpenGame(const std::string& level = "") {
    if (!level.empty()) std::ofstream(folder / "levels" / "00.level") << level;
    EngineConfig config = engine->config();
    config.files = &files;
    config.dataFolder = (folder / "data").string();
    engine.reset();
    engine = std::make_unique<Engine>(config);
    GameOptions options;
    options.levelsDir = level.empty() ? "" : (folder / "levels").string();
    std::string error;
    ASSERT_TRUE(RegisterGameScenes(*engine, options, error)) << error;
    ASSERT_TRUE(engine->OpenScene("SampleScene"));
  }
  // These checks read the camera's background between the blocks: the drifting clouds and the
  // backdrop's gradient over it would stand in the way.
  void PlainSky() {
    for (const char* name : {"Clouds", "Backdrop"})
      if (GameObject* o = engine->Find(name)) o->SetActive(false);
  }

  // The share of the picture within `tolerance` of `colour`.
  static double ShareNear(const gles::Picture& p, Rgb colour, int tolerance) {
    int count = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (Distance(PixelAt(p, x, y), colour) <= tolerance) ++count;
    return double(count) / (double(p.width) * p.height);
  }

  DesktopFileSystem files;
  std::filesystem::path folder;
};

TEST_F(GameScene, TheCoverFadesOutAfterTheSceneOpens) {
  // The menu's colour is handed over for the cover; one that appears nowhere else in the game.
  const Color menuColour{0.85f, 0.35f, 0.75f, 1};
  CameraManagement::bgColor = menuColour;
  OpenGame();
  PlainSky();
  const Rgb cover = ToRgb(menuColour);

  Step();
  const double atStart = ShareNear(Draw(), cover, 12);
  Step(30);  // half a second: half faded
  const gles::Picture half = Draw();
  const double halfWay = ShareNear(half, cover, 12);
  Step(60);  // past the second the cover takes
  const gles::Picture open = Draw();
  const double after = ShareNear(open, cover, 60);

  EXPECT_GT(atStart, 0.97);
  EXPECT_LT(halfWay, 0.05);  // no longer the cover's own colour anywhere much...
  EXPECT_EQ(after, 0);       // ...and gone for good
  // Half way, the corner shows the cover half over the sky.
  const Rgb sky = ToRgb(Camera::main()->backgroundColor);
  const Rgb corner = PixelAt(half, 2, kHeight / 2);
  const Rgb mixed{(cover.r + sky.r) / 2, (cover.g + sky.g) / 2, (cover.b + sky.b) / 2};
  EXPECT_LT(Distance(corner, mixed), 40) << corner << " vs " << mixed;
  EXPECT_LT(Distance(PixelAt(open, 2, kHeight / 2), sky), 6);
}

TEST_F(GameScene, ALevelsBlocksAppearWhereTheModelPutsThem) {
  // A small level of distinct heights and depths, so that any misplacement shows.
  OpenGame(
      "# a test level\n"
      "SpawnPoint 0 0 0\n"
      "Block 1 0 0\nBlock 1 1 1\nBlock 0 0 2\nBlock 0 1 2\nHollow -1 0 1\nFinish 1 0 -1\n");
  PlainSky();
  Step(150);  // the cover is gone and the rig has settled on the 3D view
  ASSERT_TRUE(ColDetector::colDetector);
  const std::vector<glm::vec3> blocks = ColDetector::colDetector->cubesPositions3D;
  ASSERT_EQ(blocks.size(), 7u);
  const Camera& camera = *Camera::main();
  const gles::Picture picture = Draw();
  const Rgb sky = ToRgb(camera.backgroundColor);

  // Every block of the model that the camera takes in covers the sky at its place on the screen.
  int seen = 0;
  for (glm::vec3 b : blocks) {
    const glm::vec2 at = Project(camera, b);
    if (at.x < 0 || at.x >= kWidth || at.y < 0 || at.y >= kHeight) continue;  // the view follows the cube
    ++seen;
    EXPECT_GT(Distance(At(picture, at), sky), 30) << "no block drawn at " << b.x << "," << b.y << "," << b.z;
  }
  EXPECT_GE(seen, 5);

  // And where the model has nothing, and no block or interface element lies in front, the sky
  // shows: a block drawn in the wrong place would cover one of these cells.
  auto screenBox = [&](glm::vec3 centre, float half = 0.5f) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 corner = centre + glm::vec3(c & 1 ? half : -half, c & 2 ? half : -half, c & 4 ? half : -half);
      const glm::vec2 p = Project(camera, corner);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return std::pair{lo - glm::vec2(2), hi + glm::vec2(2)};
  };
  std::vector<std::pair<glm::vec2, glm::vec2>> covered;
  for (glm::vec3 b : blocks) covered.push_back(screenBox(b));
  // The ring round the finish, drawn over everything, 2.6 cells across.
  covered.push_back(screenBox({1, 0, -1}, 1.3f));
  engine->FindSystem<UiSystem>()->ForEachInDrawOrder([&](GameObject& o) {
    const auto* rect = o.GetComponent<RectTransform>();
    const bool drawn = (o.GetComponent<Image>() && o.GetComponent<Image>()->DrawnColor().a > 0) ||
                       (o.GetComponent<Text>() && !o.GetComponent<Text>()->text.empty());
    if (!rect || !drawn) return;
    const PixelRect r = rect->screenRect();
    covered.push_back({{r.x, kHeight - r.y - r.height}, {r.x + r.width, kHeight - r.y}});
  });
  int empties = 0;
  for (int x = -4; x <= 6; ++x)
    for (int z = -3; z <= 4; ++z)
      for (int y : {0, 2}) {
        const glm::vec3 cell(x, y, z);
        const glm::vec2 at = Project(camera, cell);
        if (at.x < 0 || at.x >= kWidth || at.y < 0 || at.y >= kHeight) continue;
        bool hidden = false;
        for (auto [lo, hi] : covered) hidden = hidden || (at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y);
        if (hidden) continue;
        ++empties;
        EXPECT_LT(Distance(At(picture, at), sky), 30) << "something drawn at empty " << x << "," << y << "," << z;
      }
  EXPECT_GT(empties, 10);  // the check saw enough empty cells to mean something
}
