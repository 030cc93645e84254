// The backdrop, drawn in place of the colour clear: it covers every pixel of the frame, whatever
// the frame held before, running from its low colour at the bottom to its high colour at the
// top, and the scene draws over it.
#include "tests/sdl/SdlTestKit.h"

using namespace platform;
using namespace sdltest;

namespace {
const Color kSky{0.9f, 0.1f, 0.1f, 1};
const Color kLow{0.1f, 0.2f, 0.9f, 1};
const Color kHigh{0.1f, 0.9f, 0.3f, 1};
const Color kBlock{0.95f, 0.9f, 0.1f, 1};
}  // namespace

class Backdrop : public SceneFixture {};

TEST_F(Backdrop, CoversTheWholeFrameFromItsLowColourUpToItsHighOneUnderTheScene) {
  Camera* camera = nullptr;
  Open([&](Scene& s) {
    camera = AddCamera(s, {0, 0, -12}, glm::quat(1, 0, 0, 0), 0, kSky);
    AddCube(s, "Block", {0, 0, 0}, Flat(kBlock));
    auto sky = std::make_shared<Material>("backdrop");
    sky->SetColor("_ColorLow", kLow);
    sky->SetColor("_ColorHigh", kHigh);
    AddCube(s, "Backdrop", {0, 0, 0}, sky)->SetActive(false);
  });
  Step();
  gles::RenderTarget target(kWidth, kHeight);
  ASSERT_TRUE(target.valid());
  gles::Renderer& renderer = *GlContext::Get().renderer;
  // A frame without it leaves the camera's colour everywhere but the block.
  renderer.Draw(*engine, target.framebuffer(), kWidth, kHeight);
  ASSERT_LT(Distance(PixelAt(target.Read(), 2, 2), ToRgb(kSky)), 6);
  engine->Find("Backdrop")->SetActive(true);
  renderer.Draw(*engine, target.framebuffer(), kWidth, kHeight);
  const gles::Picture picture = target.Read();
  const glm::vec2 block = Project(*camera, {0, 0, 0});
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (std::abs(x - block.x) < 30 && std::abs(y - block.y) < 30)
        continue;  // the block, a cell about 45 pixels across
      // Every pixel on the line from low to high, at its height (no trace of the last frame).
      const float up = 1 - (y + 0.5f) / kHeight;
      const Color expected{kLow.r + (kHigh.r - kLow.r) * up, kLow.g + (kHigh.g - kLow.g) * up,
                           kLow.b + (kHigh.b - kLow.b) * up, 1};
      ASSERT_LT(Distance(PixelAt(picture, x, y), ToRgb(expected)), 8) << "at " << x << "," << y;
    }
  EXPECT_LT(Distance(At(picture, block), ToRgb(kBlock)), 40) << At(picture, block);
}
