// Every shader program the renderer may build: each is built only when first drawn with, so a
// program that does not compile would otherwise show only on the screen that first draws it.
#include "tests/sdl/SdlTestKit.h"

#include "platform/backends/gles/GlProgram.h"
#include "platform/backends/gles/Shaders.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace platform;
using namespace platform::gles;

TEST(Programs, EverySurfaceKindIconAndPictureBuilds) {
  if (!sdltest::GlContext::Get().hasContext()) GTEST_SKIP() << "no GL context: " << sdltest::GlContext::Get().error;
  sdltest::GlContext::Get().window->MakeCurrent();
  struct Case {
    std::string what, vertex, fragment;
  };
  std::vector<Case> cases = {{"backdrop", shaders::kBackdropVertex, shaders::kBackdropFragment},
                             {"shadow map", shaders::kDepthVertex, shaders::kDepthFragment},
                             {"rectangles and labels", shaders::kUiVertex, shaders::kUiFragment}};
  for (int kind = 0; kind < shaders::kSurfaceKindCount; ++kind) {
    const auto k = static_cast<shaders::SurfaceKind>(kind);
    cases.push_back({"surface kind " + std::to_string(kind), shaders::SceneSource(shaders::kSceneVertex, k),
                     shaders::SceneSource(shaders::kSceneFragment, k)});
  }
  for (int shape = 1; shape < shaders::kShapeCount; ++shape)
    cases.push_back({"icon or picture " + std::to_string(shape), shaders::kUiVertex, shaders::ShapeSource(shape)});
  for (const Case& c : cases) {
    std::string error;
    EXPECT_TRUE(GlProgram::Build(c.vertex, c.fragment, error)) << c.what << ": " << error;
  }
}

// A program that cannot be built is tried once, says why, and draws nothing.
TEST(Programs, OneThatDoesNotBuildIsTriedOnceAndNamed) {
  if (!sdltest::GlContext::Get().hasContext()) GTEST_SKIP() << "no GL context: " << sdltest::GlContext::Get().error;
  sdltest::GlContext::Get().window->MakeCurrent();
  int made = 0;
  LazyProgram broken("test picture", [&] {
    ++made;
    return LazyProgram::Sources{shaders::kUiVertex, "#version 300 es\nvoid main() { nonsense; }\n"};
  });
  std::vector<std::string> log;
  const auto hear = [&](const std::string& line) { log.push_back(line); };
  EXPECT_EQ(broken.Get(hear), nullptr);
  EXPECT_EQ(broken.Get(hear), nullptr);
  EXPECT_EQ(made, 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("the test picture is not drawn: fragment shader"), std::string::npos) << log[0];

  LazyProgram sound("backdrop", [] { return LazyProgram::Sources{shaders::kBackdropVertex, shaders::kBackdropFragment}; });
  EXPECT_FALSE(sound.built());
  GlProgram* first = sound.Get(hear);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(sound.Get(hear), first);
  EXPECT_EQ(log.size(), 1u);
}

// Each program is built the first frame that draws with it, and never again: a screen's later
// frames build nothing, and something new on it builds only its own.
class ProgramsOfAFrame : public sdltest::SceneFixture {};

TEST_F(ProgramsOfAFrame, AreBuiltOnlyTheFirstTimeSomethingIsDrawnWithThem) {
  GameObject* icon = nullptr;
  Open([&](Scene& s) {
    GameObject* canvas = AddShadedCubeAndCanvas(s);
    icon = s.CreateObject("Icon", canvas);
    icon->AddComponent<RectTransform>()->sizeDelta = {200, 200};
    icon->AddComponent<Image>()->sprite = "pause";
    icon->SetActive(false);
  });
  Step();
  const std::unique_ptr<gles::Renderer> renderer = gles::Renderer::Create(nullptr);
  gles::FrameStats first, second, withIcon, after;
  Draw(&first, renderer.get());
  Draw(&second, renderer.get());
  EXPECT_EQ(first.programsBuilt, 2) << "the cube's and the shadow map's";
  EXPECT_EQ(second.programsBuilt, 0);
  icon->SetActive(true);
  Step();
  Draw(&withIcon, renderer.get());
  Draw(&after, renderer.get());
  EXPECT_EQ(withIcon.programsBuilt, 1) << "the pause icon's alone";
  EXPECT_EQ(after.programsBuilt, 0);
}
