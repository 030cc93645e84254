#pragma once
// The desktop backend: the window and its GL context, the renderer, input from fingers, the
// mouse and the keyboard (plus the automation protocol's scripted touches), SDL audio, links
// through SDL_OpenURL and files on the local disk.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/backends/desktop/DesktopFileSystem.h"
#include "platform/backends/gles/Renderer.h"
#include "platform/backends/protocol/AutomationProtocol.h"
#include "platform/backends/sdl/FramePacer.h"
#include "platform/backends/sdl/SdlAudio.h"
#include "platform/backends/sdl/SdlInput.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/services/Time.h"

namespace platform::sdl {

struct SdlBackendOptions {
  WindowOptions window;
  // The screen that --screen and --safe-area describe; the safe area is carried over to the
  // window's real pixels in proportion. A safe area equal to the whole screen stays whole.
  glm::ivec2 referenceScreen{1080, 2340};
  PixelRect safeArea{0, 0, 1080, 2340};
  bool audio = true;
  // Where linked shader programs are kept from one run to the next (gles/ProgramCache.h); empty:
  // built from their sources every time.
  std::string programFolder;
};

// A safe area given for one screen size, as it falls on another.
PixelRect ScaleSafeArea(const PixelRect& area, glm::ivec2 from, glm::ivec2 to);

class SdlBackend final : public Backend, public ScriptedInput {
 public:
  // Null with a reason when the window or its context can't be had.
  static std::unique_ptr<SdlBackend> Create(const SdlBackendOptions& options,
                                            std::function<void(const std::string&)> log, std::string& error);
  ~SdlBackend() override;

  // --- Backend ------------------------------------------------------------------------------
  void GatherInput(InputState& input) override;
  void Present(Engine& engine) override;
  void PlaySound(const std::string& clip) override;
  bool OpenLink(const std::string& url) override;
  // The desktop has no share sheet: the text goes to the clipboard.
  bool ShareText(const std::string& text) override;
  FileSystem& Files() override { return files_; }
  std::string DefaultDataFolder() override;
  bool Screenshot(const std::string& path, std::string& error) override;

  // --- ScriptedInput ------------------------------------------------------------------------
  void QueueTouch(const Touch& touch) override;
  void SetBackHeld(bool held) override;

  // Sleeps as long as the game's frame-rate settings ask, and sets the swap interval for them.
  void Pace(const TimeState& time);
  // Draws the engine's present state again without advancing it (a screenshot on request).
  void Redraw(Engine& engine) { Present(engine); }

  // Why the last screenshot could not be written; empty when it was.
  const std::string& lastScreenshotError() const { return lastScreenshotError_; }
  bool quitRequested() const { return input_.quitRequested(); }
  const gles::FrameStats& lastFrame() const { return lastStats_; }
  int presentedFrames() const { return presented_; }
  SdlWindow& window() { return *window_; }
  gles::Renderer& renderer() { return *renderer_; }
  // The audio output; none until the first frame has been presented (or without audio).
  const SdlAudio* audio() const { return audio_.get(); }
  // Called once, right after the first frame reaches the screen.
  void OnFirstPresent(std::function<void()> callback) { firstPresent_ = std::move(callback); }

 private:
  SdlBackend() = default;
  void StartAudio();

  SdlBackendOptions options_;
  std::function<void(const std::string&)> log_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<gles::ProgramCache> programs_;  // before the renderer, which builds through it
  std::unique_ptr<gles::Renderer> renderer_;
  std::unique_ptr<SdlAudio> audio_;
  std::vector<std::string> soundsBeforeAudio_;
  bool audioStarted_ = false;
  DesktopFileSystem files_;
  SdlInput input_;
  std::vector<Touch> scriptedTouches_;
  bool scriptedBack_ = false;
  std::optional<std::string> pendingScreenshot_;
  std::string lastScreenshotError_;
  gles::FrameStats lastStats_;
  int presented_ = 0;
  FramePacer pacer_;
  int swapInterval_ = -1;  // as last asked; -1: never
  bool swapHonoured_ = false;
  std::function<void()> firstPresent_;
};

}  // namespace platform::sdl
