#include "platform/backends/sdl/SdlBackend.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>

#include "platform/backends/desktop/FreedMemory.h"
#include "platform/backends/desktop/SafeFiles.h"
#include "platform/backends/gles/PngFile.h"
#include "platform/objects/Engine.h"
#include "platform/services/PlainUrl.h"

namespace platform::sdl {

namespace {

// A screenshot goes only to a regular file (new, or one it replaces): never into a device, a
// FIFO or the protocol's own answer stream (/proc/self/fd/1), nor through a link.
bool ScreenshotPathUsable(const std::string& path, std::string& error) {
  const std::string folder = desktop::ParentFolder(path);
  if (path.empty() || path.back() == '/') {
    error = "screenshot needs a file name";
    return false;
  }
  struct stat info{};
  if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    error = "cannot write " + path + ": " + (S_ISLNK(info.st_mode) ? "a link" : "not a regular file") +
            " (screenshots go only to regular files)";
    return false;
  }
  if (access(folder.c_str(), W_OK) != 0) {
    error = "cannot write into " + folder;
    return false;
  }
  return true;
}

bool DriverCanWaitForDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string name = driver;
  return name != "offscreen" && name != "dummy";
}

}  // namespace

PixelRect ScaleSafeArea(const PixelRect& area, glm::ivec2 from, glm::ivec2 to) {
  if (from.x <= 0 || from.y <= 0) return {0, 0, float(to.x), float(to.y)};
  const float kx = float(to.x) / float(from.x);
  const float ky = float(to.y) / float(from.y);
  return {area.x * kx, area.y * ky, area.width * kx, area.height * ky};
}

namespace {

// The processors this process may run on (fewer than the machine has when it is pinned).
int UsableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  return SDL_GetCPUCount();
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& options,
                                               std::function<void(const std::string&)> log, std::string& error) {
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  b->options_ = options;
  b->log_ = std::move(log);
  b->window_ = SdlWindow::Open(options.window, error);
  if (!b->window_) {
    error = "no window: " + error;
    return nullptr;
  }
  const glm::ivec2 frame = b->window_->DrawableSize();
  if (options.window.sizeInPixels && frame != glm::ivec2(options.window.width, options.window.height))
    b->log_("the window's frame is " + std::to_string(frame.x) + "x" + std::to_string(frame.y) + ", not the " +
            std::to_string(options.window.width) + "x" + std::to_string(options.window.height) +
            " asked for (the display or its window manager would not have it)");
  if (!options.programFolder.empty())
    b->programs_ = std::make_unique<gles::ProgramCache>(b->files_, options.programFolder, b->log_,
                                                        "processors " + std::to_string(UsableProcessors()));
  b->renderer_ = gles::Renderer::Create(b->log_, b->programs_.get());
  // The audio device opens and the clips are made once the first frame is on screen, before the
  // second: nothing needs them sooner, and the player sees the game a few milliseconds earlier.
  return b;
}

SdlBackend::~SdlBackend() {
  // GL objects go before the context that owns them, the audio thread before the mixer.
  audio_.reset();
  renderer_.reset();
  programs_.reset();
  window_.reset();
}

void SdlBackend::GatherInput(InputState& input) {
  if (presented_ > 0) StartAudio();
  const glm::ivec2 screen = window_->DrawableSize();
  const glm::ivec2 points = window_->WindowSize();
  SDL_Event event;
  while (SDL_PollEvent(&event)) input_.Handle(event, points, screen);
  input_.Gather(input);
  for (const Touch& t : scriptedTouches_) input.touches.push_back(t);
  scriptedTouches_.clear();
  input.backHeld = input_.backHeld() || scriptedBack_;
  // The game's screen is the window's drawable, in real pixels, so the interface is laid out
  // for the window as it is now, resized or not.
  input.screenWidth = std::max(screen.x, 1);
  input.screenHeight = std::max(screen.y, 1);
  input.safeArea = ScaleSafeArea(options_.safeArea, options_.referenceScreen, {input.screenWidth, input.screenHeight});
}

void SdlBackend::Present(Engine& engine) {
  window_->MakeCurrent();
  const glm::ivec2 size = window_->DrawableSize();
  lastStats_ = renderer_->Draw(engine, 0, size.x, size.y);
  if (pendingScreenshot_) {
    const std::string path = *pendingScreenshot_;
    pendingScreenshot_.reset();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    lastScreenshotError_.clear();
    std::string png;
    if (gles::EncodePng(gles::ReadFramebuffer(size.x, size.y), png, lastScreenshotError_)) {
      if (const FileResult written = desktop::ReplaceFile(path, png); !written.ok())
        lastScreenshotError_ = "cannot write " + path + ": " + written.error;
    }
    if (!lastScreenshotError_.empty() && log_) log_("screenshot failed: " + lastScreenshotError_);
  }
  window_->Swap();
  // The driver compiled what this frame drew for the first time: what its compiler freed goes
  // back to the system rather than staying counted against the game (half a megabyte on Mesa's
  // software renderer).
  if (lastStats_.programsBuilt > 0) desktop::ReturnFreedMemory();
  ++presented_;
  if (presented_ == 1 && firstPresent_) firstPresent_();
}

void SdlBackend::PlaySound(const std::string& clip) {
  if (audio_)
    audio_->Play(clip);
  else if (options_.audio && !audioStarted_ && soundsBeforeAudio_.size() < 16)
    soundsBeforeAudio_.push_back(clip);  // played once the device is open, an instant later
}

void SdlBackend::StartAudio() {
  if (!options_.audio || audioStarted_) return;
  audioStarted_ = true;
  audio_ = std::make_unique<SdlAudio>(log_);
  for (const std::string& clip : soundsBeforeAudio_) audio_->Play(clip);
  soundsBeforeAudio_.clear();
}

bool SdlBackend::ShareText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    if (log_) log_(std::string("could not copy to the clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool SdlBackend::OpenLink(const std::string& url) {
  if (!IsPlainUrl(url)) {
    if (log_) log_("refusing to open a malformed link: " + url);
    return false;
  }
  // SDL starts the system's handler directly (xdg-open on Linux), never through a shell.
  if (SDL_OpenURL(url.c_str()) != 0) {
    if (log_) log_("could not open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

std::string SdlBackend::DefaultDataFolder() {
  char* path = SDL_GetPrefPath(nullptr, "dimroll");
  if (!path) return {};
  std::string folder = path;
  SDL_free(path);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool SdlBackend::Screenshot(const std::string& path, std::string& error) {
  if (!ScreenshotPathUsable(path, error)) return false;
  pendingScreenshot_ = path;
  return true;
}

void SdlBackend::QueueTouch(const Touch& touch) { scriptedTouches_.push_back(touch); }

void SdlBackend::SetBackHeld(bool held) { scriptedBack_ = held; }

void SdlBackend::Pace(const TimeState& time) {
  PacingPlan plan = PlanPacing(time.vSyncCount, time.targetFrameRate, swapHonoured_, window_->RefreshRate());
  if (plan.swapInterval != swapInterval_) {
    swapInterval_ = plan.swapInterval;
    swapHonoured_ = window_->SetSwapInterval(plan.swapInterval) && DriverCanWaitForDisplay();
    plan = PlanPacing(time.vSyncCount, time.targetFrameRate, swapHonoured_, window_->RefreshRate());
  }
  const double now = double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
  const double wait = pacer_.WaitBeforeNextFrame(now, plan.frameSeconds);
  if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

}  // namespace platform::sdl
