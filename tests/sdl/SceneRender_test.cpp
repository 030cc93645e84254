// The scene as drawn: blocks where the model puts them, flat views that show the projection,
// hollow blocks that let what is behind them show, the surface looks, shadows, and draw calls
// that don't grow with the level. Pictures are checked by the colours of chosen regions, never
// against whole stored images.
#include "tests/sdl/SdlTestKit.h"

#include "platform/objects/Rotation.h"

using namespace platform;
using namespace sdltest;

namespace {

const Color kBackground{0.05f, 0.05f, 0.08f, 1};
const Color kRed{0.9f, 0.1f, 0.1f, 1};
const Color kGreen{0.1f, 0.8f, 0.2f, 1};
const Color kBlue{0.15f, 0.3f, 0.95f, 1};
const Color kYellow{0.95f, 0.85f, 0.1f, 1};

// Looking along +z, or along +x for the other flat view.
const glm::quat kAlongZ{1, 0, 0, 0};
const glm::quat kAlongX = QuatFromEuler({0, 90, 0});

// How many pixels of row y are nearest to palette entry `index`.
int RunWidth(const gles::Picture& p, int y, int index, const std::vector<Rgb>& palette) {
  int count = 0;
  for (int x = 0; x < p.width; ++x)
    if (Nearest(PixelAt(p, x, y), palette) == index) ++count;
  return count;
}

int CountNear(const gles::Picture& p, Rgb colour, int tolerance) {
  int count = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (Distance(PixelAt(p, x, y), colour) <= tolerance) ++count;
  return count;
}

}  // namespace

class SceneRender : public SceneFixture {};

TEST_F(SceneRender, BlocksAppearWhereTheModelPutsThem) {
  struct Piece {
    glm::vec3 cell;
    Color color;
  };
  const std::vector<Piece> pieces = {
      {{-2, 0, 0}, kRed}, {{2, 1, 2}, kGreen}, {{0, -3, 1}, kBlue}, {{1, 4, 3}, kYellow}};
  Camera* camera = nullptr;
  Open([&](Scene& s) {
    camera = AddCamera(s, {0, 0.5f, -14}, kAlongZ, 0, kBackground);
    for (const Piece& p : pieces) AddCube(s, "Block", p.cell, Flat(p.color));
  });
  Step();
  const gles::Picture picture = Draw();
  std::vector<Rgb> palette = {ToRgb(kBackground)};
  for (const Piece& p : pieces) palette.push_back(ToRgb(p.color));
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const glm::vec2 at = Project(*camera, pieces[i].cell);
    EXPECT_EQ(Nearest(At(picture, at), palette), int(i + 1))
        << "block at " << pieces[i].cell.x << "," << pieces[i].cell.y << "," << pieces[i].cell.z << " drawn "
        << At(picture, at);
  }
  // Where no block is, the background shows.
  for (glm::vec3 empty : {glm::vec3(2, -3, 0), glm::vec3(-2, 4, 0), glm::vec3(0, 0, 0)})
    EXPECT_EQ(Nearest(At(picture, Project(*camera, empty)), palette), 0) << empty.x << "," << empty.y;
}

struct FlatCase {
  const char* name;
  glm::quat rotation;
  glm::vec3 back;     // one step further along the view: the picture must not show it
  glm::vec3 aside;    // one cell to the side and far behind
};

void PrintTo(const FlatCase& c, std::ostream* os) { *os << c.name; }

class FlatView : public SceneRender, public ::testing::WithParamInterface<FlatCase> {};

TEST_P(FlatView, ShowsTheProjectionAndNotHiddenBlocks) {
  const FlatCase c = GetParam();
  const glm::vec3 forward = c.rotation * glm::vec3(0, 0, 1);
  Camera* camera = nullptr;
  Open([&](Scene& s) {
    camera = AddCamera(s, -forward * 12.0f, c.rotation, 1, kBackground);
    AddCube(s, "Front", {0, 0, 0}, Flat(kRed));
    AddCube(s, "Hidden", c.back, Flat(kGreen));
    AddCube(s, "Aside", c.aside, Flat(kBlue));
  });
  Step();
  const gles::Picture picture = Draw();
  const std::vector<Rgb> palette = {ToRgb(kBackground), ToRgb(kRed), ToRgb(kGreen), ToRgb(kBlue)};
  EXPECT_EQ(Nearest(At(picture, Project(*camera, {0, 0, 0})), palette), 1);
  // The block straight behind the front one is nowhere in the picture.
  EXPECT_EQ(CountNear(picture, ToRgb(kGreen), 60), 0);
  // The far block aside is drawn as big as the near one would be: a projection has no depth.
  const glm::vec2 asideAt = Project(*camera, c.aside);
  EXPECT_EQ(Nearest(At(picture, asideAt), palette), 3);
  const int row = int(asideAt.y);
  const int nearWidth = RunWidth(picture, int(Project(*camera, {0, 0, 0}).y), 1, palette);
  const int farWidth = RunWidth(picture, row, 3, palette);
  EXPECT_GT(nearWidth, 5);
  EXPECT_NEAR(farWidth, nearWidth, 1);
}

INSTANTIATE_TEST_SUITE_P(SceneRender, FlatView,
                         ::testing::Values(FlatCase{"AlongZ", kAlongZ, {0, 0, 3}, {1, 1, 8}},
                                           FlatCase{"AlongX", kAlongX, {3, 0, 0}, {8, 1, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRender, PerspectiveShrinksFarBlocksWhereTheFlatViewDoesNot) {
  // The same scene at both ends of the rig's blend: only the flat end keeps sizes.
  int widths[2] = {0, 0};
  for (int flat = 0; flat < 2; ++flat) {
    Restart();
    Camera* camera = nullptr;
    Open([&](Scene& s) {
      camera = AddCamera(s, {0, 0, -12}, kAlongZ, float(flat), kBackground);
      AddCube(s, "Far", {0, 0, 10}, Flat(kBlue));
    });
    Step();
    const gles::Picture picture = Draw();
    const std::vector<Rgb> palette = {ToRgb(kBackground), ToRgb(kBlue)};
    widths[flat] = RunWidth(picture, int(Project(*camera, {0, 0, 10}).y), 1, palette);
  }
  EXPECT_GT(widths[1], widths[0] + 3);
}

struct HollowCase {
  const char* name;
  const char* frontShader;  // the block in front
  bool behind;              // a red block behind it
  bool redShows;
};

void PrintTo(const HollowCase& c, std::ostream* os) { *os << c.name; }

class HollowBlock : public SceneRender, public ::testing::WithParamInterface<HollowCase> {};

TEST_P(HollowBlock, LetsTheBlockBehindShow) {
  const HollowCase c = GetParam();
  Camera* camera = nullptr;
  Open([&](Scene& s) {
    camera = AddCamera(s, {0, 0, -12}, kAlongZ, 1, Color{0.55f, 0.72f, 0.86f, 1});
    auto front = std::make_shared<Material>(c.frontShader, Color{1, 1, 1, 0.35f});
    front->SetColor("_ColorHigh", Color{0, 0, 0, 1});
    front->SetColor("_ColorLow", Color{0.55f, 0.72f, 0.86f, 1});
    front->SetColor("_ColorX", Color{0, 0, 0, 1});
    front->SetColor("_ColorY", Color{0.1f, 0.1f, 0.1f, 1});
    if (std::string(c.frontShader) != "hollow") front->color.a = 1;
    AddCube(s, "Front", {0, 0, 0}, front);
    if (c.behind) AddCube(s, "Behind", {0, 0, 2}, Flat(kRed));
  });
  Step();
  const gles::Picture picture = Draw();
  const Rgb centre = At(picture, Project(*camera, {0, 0, 0}));
  const bool red = centre.r > centre.g + 60 && centre.r > centre.b + 60;
  EXPECT_EQ(red, c.redShows) << "centre " << centre;
  if (std::string(c.frontShader) == "hollow") {
    // Its outline is drawn solid, so it reads as a block even with nothing behind it.
    const Rgb edge = At(picture, Project(*camera, {0.48f, 0, -0.5f}));
    EXPECT_LT(edge.r + edge.g + edge.b, 200) << "edge " << edge;
  }
}

INSTANTIATE_TEST_SUITE_P(SceneRender, HollowBlock,
                         ::testing::Values(HollowCase{"HollowOverRed", "hollow", true, true},
                                           HollowCase{"HollowAlone", "hollow", false, false},
                                           HollowCase{"SolidOverRed", "block", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRender, DrawCallsStayTheSameWhateverTheNumberOfBlocks) {
  int calls[2] = {0, 0};
  int instances[2] = {0, 0};
  const int counts[2] = {8, 343};
  for (int k = 0; k < 2; ++k) {
    Restart();
    Open([&](Scene& s) {
      AddCamera(s, {0, 6, -20}, QuatFromEuler({20, 0, 0}), 0, kBackground);
      auto block = std::make_shared<Material>("block");
      auto hollow = std::make_shared<Material>("hollow", Color{1, 1, 1, 0.35f});
      for (int i = 0; i < counts[k]; ++i) AddCube(s, "Block", {i % 7 - 3, i / 49, (i / 7) % 7}, block);
      for (int i = 0; i < counts[k] / 8; ++i) AddCube(s, "Hollow", {i % 7 - 3, 8, i / 7}, hollow);
      AddCube(s, "Player", {0, 9, 0}, std::make_shared<Material>("player", kRed));
      GameObject* sun = s.CreateObject("Sun");
      sun->transform().SetRotation(QuatFromEuler({50, 30, 0}));
      sun->AddComponent<Light>()->shadowStrength = 0.5f;
    });
    Step();
    gles::FrameStats stats;
    Draw(&stats);
    calls[k] = stats.drawCalls;
    instances[k] = stats.instances;
  }
  EXPECT_EQ(calls[0], calls[1]);
  EXPECT_LE(calls[1], 10);
  EXPECT_EQ(instances[0], 8 + 1 + 1);
  EXPECT_EQ(instances[1], 343 + 42 + 1);
}

TEST_F(SceneRender, BlocksShadeFromTheFogColourBelowToTheBlockColourAbove) {
  Camera* camera = nullptr;
  Open([&](Scene& s) {
    camera = AddCamera(s, {0, 1.5f, -12}, kAlongZ, 1, kBackground);
    auto block = std::make_shared<Material>("block");
    block->SetColor("_ColorHigh", kRed);
    block->SetColor("_ColorLow", kBlue);
    block->SetColor("_ColorX", Color{1, 1, 1, 1});
    block->SetColor("_ColorY", Color{0, 0, 0, 0});
    for (int y = 0; y <= 3; ++y) AddCube(s, "Block", {0, y, 0}, block);
  });
  Step();
  const gles::Picture picture = Draw();
  // The front faces look along z, so they show the gradient alone: towards the fog colour at
  // the foot of the column, the block colour at its top.
  const Rgb low = At(picture, Project(*camera, {0, -0.4f, -0.5f}));
  const Rgb high = At(picture, Project(*camera, {0, 3, -0.5f}));
  EXPECT_GT((low.b - low.r) - (high.b - high.r), 100) << low << " below " << high;
  EXPECT_GT(high.r, high.b + 120) << high;
}

TEST_F(SceneRender, FarBlocksMeltIntoTheBackground) {
  // A long row of equal blocks running away from the camera: the back of it is nearer the
  // background colour than the front.
  Camera* camera = nullptr;
  const Color fog{0.8f, 0.85f, 0.9f, 1};
  Open([&](Scene& s) {
    camera = AddCamera(s, {0, 3, -8}, QuatFromEuler({12, 0, 0}), 0, fog);
    for (int z = 0; z <= 12; ++z) AddCube(s, "Block", {0, 0, z}, Flat(kRed));
  });
  Step();
  const gles::Picture picture = Draw();
  const Rgb front = At(picture, Project(*camera, {0, 0.5f, 0}));
  const Rgb back = At(picture, Project(*camera, {0, 0.5f, 12}));
  EXPECT_LT(Distance(front, ToRgb(kRed)), 40) << front;
  EXPECT_LT(Distance(back, ToRgb(fog)), Distance(front, ToRgb(fog)) * 3 / 4) << back;
}

TEST_F(SceneRender, ThePlayerCubeShowsItsMainColour) {
  Camera* camera = nullptr;
  Open([&](Scene& s) {
    camera = AddCamera(s, {0, 0, -10}, kAlongZ, 0, kBackground);
    AddCube(s, "Player", {0, 0, 0}, std::make_shared<Material>("player", kGreen));
    GameObject* sun = s.CreateObject("Sun");
    sun->transform().SetRotation(QuatFromEuler({30, 20, 0}));
    sun->AddComponent<Light>();
  });
  Step();
  const Rgb face = At(Draw(), Project(*camera, {0, 0, -0.5f}));
  // Shaded, but green: the hue of its main colour.
  EXPECT_GT(face.g, face.r + 60) << face;
  EXPECT_GT(face.g, face.b + 60) << face;
}

TEST_F(SceneRender, ShadowsFollowTheLightsShadowStrength) {
  // A column on a floor, the sun low from -x: its shadow lies on the floor cell at +x.
  int shadowed[3] = {0, 0, 0}, lit[3] = {0, 0, 0};
  const float strengths[3] = {0, 0.5f, 1};
  for (int k = 0; k < 3; ++k) {
    Restart();
    Camera* camera = nullptr;
    Open([&](Scene& s) {
      camera = AddCamera(s, {0, 12, 0}, QuatFromEuler({90, 0, 0}), 1, kBackground);
      auto floor = std::make_shared<Material>("lit", Color{0.9f, 0.9f, 0.9f, 1});
      for (int x = -3; x <= 3; ++x)
        for (int z = -3; z <= 3; ++z) AddCube(s, "Floor", {x, 0, z}, floor);
      for (int y = 1; y <= 3; ++y) AddCube(s, "Column", {0, y, 0}, floor);
      GameObject* sun = s.CreateObject("Sun");
      sun->transform().SetRotation(QuatFromEuler({60, 90, 0}));  // travelling +x and down
      sun->AddComponent<Light>()->shadowStrength = strengths[k];
    });
    Step();
    const gles::Picture picture = Draw();
    const Rgb inShadow = At(picture, Project(*camera, {1.2f, 0.5f, 0}));
    const Rgb inLight = At(picture, Project(*camera, {-1.2f, 0.5f, 0}));
    shadowed[k] = inShadow.r + inShadow.g + inShadow.b;
    lit[k] = inLight.r + inLight.g + inLight.b;
  }
  EXPECT_NEAR(shadowed[0], lit[0], 6);  // strength 0: no shadow at all
  EXPECT_LT(shadowed[1], lit[1] - 40);
  EXPECT_LT(shadowed[2], shadowed[1] - 40);  // full strength is darker still
  EXPECT_NEAR(lit[1], lit[0], 6);            // the lit floor doesn't change
}

TEST_F(SceneRender, NoMainCameraDrawsABlankInsteadOfFailing) {
  Open([&](Scene& s) { AddCube(s, "Block", {0, 0, 0}, Flat(kRed)); });
  Step();
  const gles::Picture picture = Draw();
  EXPECT_EQ(CountNear(picture, ToRgb(kRed), 60), 0);
  EXPECT_EQ(Distance(PixelAt(picture, kWidth / 2, kHeight / 2), Rgb{0, 0, 0}), 0);
}
