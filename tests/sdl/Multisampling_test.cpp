// Multisampling where it is cheap: on a GPU, not on a software renderer, unless forced.
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/sdl/MultisampleChoice.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "tests/sdl/SdlTestKit.h"

using namespace platform;
using namespace platform::sdl;

namespace {

// Mesa's software renderer does not free all of a multisampled surface again, which the leak
// checker of a sanitizer build reports as ours; there the forced window is left out.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

TEST(Multisampling, FollowsTheRendererUnlessForced) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa OffScreen", false},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"SwiftShader Device (Subzero) (0x0000C0DE)", true},
      {"Microsoft Basic Render Driver (software)", true},
      {"Mali-G57 MC2", false},
      {"Adreno (TM) 640", false},
      {"PowerVR Rogue GE8320", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"ANGLE (NVIDIA, NVIDIA GeForce GTX 1060 Direct3D11 vs_5_0 ps_5_0)", false},
      {"", false},  // a driver that names nothing is taken for a GPU
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer);
    EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software);
    EXPECT_EQ(ChooseSamples(Multisampling::Auto, c.renderer, 4), c.software ? 0 : 4);
    EXPECT_EQ(ChooseSamples(Multisampling::On, c.renderer, 4), 4);
    EXPECT_EQ(ChooseSamples(Multisampling::Off, c.renderer, 4), 0);
  }
}

// Tests run with no display, on Mesa's software renderer: the automatic choice leaves the frame
// single-sampled, forcing it on asks the driver for samples.
TEST(Multisampling, TheWindowGetsWhatTheChoiceAsks) {
  if (!sdltest::GlContext::Get().hasContext()) GTEST_SKIP() << "no GL context";
  for (Multisampling mode : {Multisampling::Auto, Multisampling::Off, Multisampling::On}) {
    if (mode == Multisampling::On && kLeakChecked) continue;
    WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.multisampling = mode;
    std::string error;
    auto window = SdlWindow::Open(options, error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_FALSE(window->renderer().empty());
    if (mode == Multisampling::On)
      EXPECT_GT(window->samples(), 0);
    else
      EXPECT_EQ(window->samples(), 0);
  }
  sdltest::GlContext::Get().window->MakeCurrent();
}

}  // namespace
