// The window backend's start: the audio output opens only once the first frame is on screen, and
// what the game asked to hear before then is played, not lost.
#include "tests/sdl/SdlTestKit.h"

#include "platform/backends/gles/SoundSynth.h"
#include "platform/backends/sdl/SdlAudio.h"
#include "platform/backends/sdl/SdlBackend.h"

using namespace platform;
using namespace sdltest;

namespace {

TEST(StartUp, SoundsAskedForBeforeTheFirstFrameArePlayedOnceTheAudioOpens) {
  if (!GlContext::Get().hasContext()) GTEST_SKIP() << "no GL context: " << GlContext::Get().error;
  sdl::SdlBackendOptions options;
  options.window.width = 90;
  options.window.height = 195;
  options.window.hidden = true;
  std::string error;
  auto backend = sdl::SdlBackend::Create(options, nullptr, error);
  ASSERT_TRUE(backend) << error;
  Engine engine;
  const std::string clip = gles::SynthesizedClipNames().front();

  backend->GatherInput(engine.input());
  engine.Frame(1.0f / 60);
  backend->PlaySound(clip);  // a sound of the very first frame
  EXPECT_EQ(backend->audio(), nullptr);
  backend->Present(engine);

  backend->GatherInput(engine.input());  // the second frame: the audio is there now
  ASSERT_NE(backend->audio(), nullptr);
  EXPECT_EQ(backend->audio()->playing(), 1u);
  backend->PlaySound(clip);
  EXPECT_EQ(backend->audio()->playing(), 2u);
  backend.reset();
  GlContext::Get().window->MakeCurrent();
}

}  // namespace
