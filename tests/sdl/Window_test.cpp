// The window backend as a whole: a press in the window reaching a button's handler through the
// interface system, the screen following the window, screenshots of presented frames, links.
#include "tests/sdl/SdlTestKit.h"

#include <SDL2/SDL.h>

#include <unistd.h>

#include <filesystem>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace platform;
using namespace sdltest;

namespace {

const Color kSky{0.2f, 0.4f, 0.8f, 1};

// A decoded picture, four bytes per pixel with the top row first. The bytes stay empty when the
// file could not be read, so a caller must compare the size before it indexes into them.
struct Loaded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// Asks the decoder for four channels whatever the file holds, so pixel (x, y) starts at byte (y *
// width + x) * 4. The decoder's own buffer is copied and then freed here, which leaves the caller
// nothing to release.
Loaded LoadPng(const std::string& path) {
  Loaded out;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
  if (!data) return out;
  out.rgba.assign(data, data + std::size_t(out.width) * std::size_t(out.height) * 4);
  stbi_image_free(data);
  return out;
}

}  // namespace

class WindowBackend : public ::testing::Test {
 protected:
  // The window's size in points, a quarter of the 1080 x 2340 reference each way. The drawable may
  // have more pixels than this on a dense display, so the tests ask the window for its pixel size.
  static constexpr int kPoints[2] = {270, 585};

  // A skip or a failed assertion in here keeps the test body from running, so the tests can use
  // the backend and the engine without checking them.
  void SetUp() override {
    if (!GlContext::Get().hasContext()) GTEST_SKIP() << "no GL context: " << GlContext::Get().error;
    sdl::SdlBackendOptions options;
    options.window.width = kPoints[0];
    options.window.height = kPoints[1];
    options.window.hidden = true;
    options.audio = false;
    std::string error;
    backend = sdl::SdlBackend::Create(options, [this](const std::string& l) { logged.push_back(l); }, error);
    ASSERT_TRUE(backend) << error;
    engine = std::make_unique<Engine>();
    // Nothing left over from another test's window.
    SDL_PumpEvents();
    // SDL's event queue belongs to the whole process. Pumping first moves waiting system events
    // into the queue, so that this flush drops them too.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // This also runs after a skipped or failed set-up, when the pointers are still null and
    // resetting them does nothing.
    engine.reset();
    backend.reset();
  }

  // One frame as the app runs it: gather, step, present.
  void Frame(int count = 1) {
    // Events pushed before the call are picked up by the gathering of the first round, so their
    // handlers run in that same round's engine step.
    for (int i = 0; i < count; ++i) {
      backend->GatherInput(engine->input());
      engine->Frame(1.0f / 60);
      backend->Present(*engine);
    }
  }

  // A canvas with one button over the lower middle of the screen; clicks are counted.
  void OpenButtonScene(bool usable) {
    engine->scenes().Register("Buttons", [this, usable](Scene& s) {
      GameObject* cam = s.CreateObject("Main Camera");
      cam->tag = "MainCamera";
      cam->AddComponent<Camera>()->backgroundColor = kSky;
      GameObject* canvas = s.CreateObject("Canvas");
      canvas->AddComponent<RectTransform>();
      canvas->AddComponent<Canvas>();
      GameObject* b = s.CreateObject("playBtn", canvas);
      auto* rect = b->AddComponent<RectTransform>();
      // Both anchors sit on one point, so the size below is the button's full size. With one pixel
      // per point, 500 x 250 units become 125 x 62.5 pixels, centred at x 135 and 175.5 up from
      // the bottom.
      rect->anchorMin = rect->anchorMax = {0.5f, 0.3f};
      rect->sizeDelta = {500, 250};
      b->AddComponent<Image>();
      auto* button = b->AddComponent<Button>();
      button->interactable = usable;
      button->AddListener([this] { ++clicks; });
    });
    engine->OpenScene("Buttons");
    Frame();  // laid out for the window
  }

  // The window point (top-left origin) over the middle of the named rectangle, moved by `dx`.
  glm::ivec2 PointOver(const std::string& name, float dx = 0) {
    // Layout rectangles are in drawable pixels counted from the bottom, mouse events in window
    // points counted from the top: hence the scaling and the flipped y. With one pixel per point
    // the button's middle, 175.5 up, becomes 585 - 175.5 = 409.5, cut to 409. The shift `dx` is in
    // pixels, added before scaling.
    const PixelRect r = engine->Find(name)->GetComponent<RectTransform>()->screenRect();
    const glm::ivec2 pixels = backend->window().DrawableSize();
    const glm::ivec2 points = backend->window().WindowSize();
    const float x = (r.x + r.width / 2 + dx) * float(points.x) / float(pixels.x);
    const float y = (float(pixels.y) - (r.y + r.height / 2)) * float(points.y) / float(pixels.y);
    return {int(x), int(y)};
  }

  // Fills in just the type, position and button; the other fields stay zero. A failed assertion
  // here leaves this helper but not the test that called it.
  static void PushMouse(Uint32 type, glm::ivec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = at.x;
      e.motion.y = at.y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = at.x;
      e.button.y = at.y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  std::unique_ptr<sdl::SdlBackend> backend;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> logged;
  int clicks = 0;
};

TEST_F(WindowBackend, APressInTheWindowReachesTheButtonsHandler) {
  OpenButtonScene(true);
  PushMouse(SDL_MOUSEBUTTONDOWN, PointOver("playBtn"));
  Frame();
  EXPECT_EQ(clicks, 0);  // a tap is down and up
  EXPECT_TRUE(engine->Find("playBtn")->GetComponent<Button>()->pressed);
  PushMouse(SDL_MOUSEBUTTONUP, PointOver("playBtn"));
  Frame(2);
  EXPECT_EQ(clicks, 1);
}

// The button spans roughly x 72 to 197 at one pixel per point, so (5, 5) is well clear of it.
TEST_F(WindowBackend, PressesThatMissOrSlideOffDoNotClick) {
  OpenButtonScene(true);
  // Beside the button.
  PushMouse(SDL_MOUSEBUTTONDOWN, {5, 5});
  PushMouse(SDL_MOUSEBUTTONUP, {5, 5});
  Frame(3);
  // Down on it, dragged off, up elsewhere.
  PushMouse(SDL_MOUSEBUTTONDOWN, PointOver("playBtn"));
  Frame();
  PushMouse(SDL_MOUSEMOTION, {5, 5});
  Frame();
  // The press began on the button, but its release lands elsewhere, and that must not count as a
  // click.
  PushMouse(SDL_MOUSEBUTTONUP, {5, 5});
  Frame(2);
  EXPECT_EQ(clicks, 0);
}

TEST_F(WindowBackend, AnUnusableButtonIgnoresPresses) {
  // The presses hit the button's middle as in the clicking test, so the flag is what makes the
  // difference.
  OpenButtonScene(false);
  PushMouse(SDL_MOUSEBUTTONDOWN, PointOver("playBtn"));
  PushMouse(SDL_MOUSEBUTTONUP, PointOver("playBtn"));
  Frame(3);
  EXPECT_EQ(clicks, 0);
}

TEST_F(WindowBackend, TouchesReachTheGameAsWell) {
  OpenButtonScene(true);
  std::vector<TouchPhase> seen;
  // Writes into a vector local to the test. That holds because no frame runs once the test body
  // has ended.
  struct Watcher : Component {
    std::vector<TouchPhase>* seen = nullptr;
    void Update() override {
      for (const Touch& t : Input::touches()) seen->push_back(t.phase);
    }
  };
  GameObject* o = engine->CreateObject("Watcher");
  o->AddComponent<Watcher>()->seen = &seen;
  Frame();
  PushMouse(SDL_MOUSEBUTTONDOWN, PointOver("playBtn"));
  Frame();
  // 30 pixels is less than the button's half width of about 62, so the release is still over it.
  PushMouse(SDL_MOUSEMOTION, PointOver("playBtn", 30));
  Frame();
  PushMouse(SDL_MOUSEBUTTONUP, PointOver("playBtn", 30));
  Frame();
  // The match is exact: the empty frame before the press must add nothing, and each later frame
  // exactly one phase.
  const std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(clicks, 1);  // the slide stayed on the button
}

TEST_F(WindowBackend, TheScreenIsTheWindowsDrawable) {
  OpenButtonScene(true);
  const glm::ivec2 pixels = backend->window().DrawableSize();
  EXPECT_EQ(engine->input().screenWidth, pixels.x);
  EXPECT_EQ(engine->input().screenHeight, pixels.y);
  EXPECT_EQ(engine->input().safeArea.width, float(pixels.x));
  // The button's rectangle was laid out for it: inside the drawable.
  const PixelRect r = engine->Find("playBtn")->GetComponent<RectTransform>()->screenRect();
  EXPECT_GT(r.x, 0);
  EXPECT_LT(r.x + r.width, float(pixels.x));
}

TEST_F(WindowBackend, ScreenshotsWriteThePresentedFrame) {
  OpenButtonScene(true);
  const std::string path = testing::TempDir() + "/dimroll_window_shot_" + std::to_string(getpid()) + ".png";
  std::filesystem::remove(path);
  std::string error;
  // This call just accepts the request; the file appears when the next frame is presented.
  ASSERT_TRUE(backend->Screenshot(path, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(path));  // written by the next presented frame
  Frame();
  EXPECT_TRUE(backend->lastScreenshotError().empty()) << backend->lastScreenshotError();
  const Loaded png = LoadPng(path);
  const glm::ivec2 pixels = backend->window().DrawableSize();
  ASSERT_EQ(png.width, pixels.x);
  ASSERT_EQ(png.height, pixels.y);
  // The top-left corner shows the sky; the button is white; the picture is opaque.
  auto at = [&](int x, int y) { return png.rgba.data() + (std::size_t(y) * std::size_t(png.width) + std::size_t(x)) * 4; };
  EXPECT_LT(Distance({at(2, 2)[0], at(2, 2)[1], at(2, 2)[2]}, ToRgb(kSky)), 3);
  const PixelRect r = engine->Find("playBtn")->GetComponent<RectTransform>()->screenRect();
  // Rows in the file count from the top while the layout counts from the bottom, so y is flipped.
  const std::uint8_t* middle = at(int(r.x + r.width / 2), int(float(pixels.y) - (r.y + r.height / 2)));
  EXPECT_EQ(Distance({middle[0], middle[1], middle[2]}, {255, 255, 255}), 0);
  EXPECT_EQ(at(2, 2)[3], 255);
  // Only the one frame was asked for.
  std::filesystem::remove(path);
  // With the file removed, a further frame would bring it back if the request were still standing.
  Frame();
  EXPECT_FALSE(std::filesystem::exists(path));
  std::filesystem::remove(path);
}

TEST_F(WindowBackend, ScreenshotsThatCannotBeWrittenSaySo) {
  std::string error;
  EXPECT_FALSE(backend->Screenshot("/no/such/folder/shot.png", error));
  EXPECT_NE(error.find("/no/such/folder"), std::string::npos) << error;
  // Cleared so that the second check can't pass on the first call's message.
  error.clear();
  EXPECT_FALSE(backend->Screenshot(testing::TempDir() + "/", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(WindowBackend, MalformedLinksAreRefusedBeforeTheSystemSeesThem) {
  for (const char* url : {"", "no scheme", "https://example.org/a b", "1http://x", "https:", ":x",
                          "https://example.org/\n--flag"}) {
    EXPECT_FALSE(backend->OpenLink(url)) << url;
  }
  // One log line for each of the seven links above; adding a link to the list changes this number.
  EXPECT_EQ(logged.size(), 7u);
}

TEST_F(WindowBackend, TheDataFolderIsSdlsFolderForTheApp) {
  // SDL makes the folder: keep it inside the test's own space.
  const std::string home = testing::TempDir() + "/dimroll_xdg_" + std::to_string(getpid());
  std::filesystem::remove_all(home);
  const char* before = std::getenv("XDG_DATA_HOME");
  // Copied before the variable is changed, since the pointer from getenv may not survive setenv.
  // Afterwards the pointer serves just to tell an unset variable from an empty one.
  const std::string saved = before ? before : "";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  // Has to be asked while the variable points into the test's folder, as SDL reads it during the
  // call.
  const std::string folder = backend->DefaultDataFolder();
  if (before)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(folder, home + "/dimroll");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  std::filesystem::remove_all(home);
}
