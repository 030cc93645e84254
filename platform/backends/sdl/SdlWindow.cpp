#include "platform/backends/sdl/SdlWindow.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backends/sdl/MultisampleChoice.h"
#include "platform/backends/sdl/PresentPath.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace platform::sdl {

namespace {

// The shared libraries loaded into the process now.
std::vector<std::string> LoadedLibraries() {
  std::vector<std::string> names;
#if defined(__linux__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
#endif
  return names;
}

// The GL driver that the first context brought in stays loaded until the process ends. Left to
// itself the driver is unloaded while the process exits, after which the sanitizers can no
// longer see what still refers to its memory and report the driver's own tables as leaks.
void KeepNewLibrariesLoaded(const std::vector<std::string>& before) {
#if defined(__linux__)
  for (const std::string& name : LoadedLibraries())
    if (std::find(before.begin(), before.end(), name) == before.end())
      dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#else
  (void)before;
#endif
}

void AskForContext(int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
  // Fingers and the mouse are told apart by the backend itself; SDL's synthetic copies of one
  // as the other would make every tap arrive twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Android: the back key must reach the game instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

  std::unique_ptr<SdlWindow> self(new SdlWindow());
  // SDL's video stays up for the rest of the process once started: shutting it down unloads the
  // GL driver, which is slow to load again for the next window and leaves the driver's own
  // bookkeeping looking like leaks to the sanitizers.
  static bool videoStarted = false;
  static bool driverKept = false;
  const std::vector<std::string> librariesBefore = driverKept ? std::vector<std::string>() : LoadedLibraries();
  if (!videoStarted && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  videoStarted = true;

  // With no display (the offscreen driver of tests and scripted screenshots) frames are drawn by
  // Mesa's software renderer, whose multisampled surfaces are not all freed again when the context
  // goes: there automatic multisampling stays off without asking the renderer.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const bool noDisplay = driver == "offscreen" || driver == "dummy";
  // The renderer is known only once a context exists, so the automatic choice opens the window
  // without samples first and again with them only on a GPU: a software renderer never pays for a
  // multisampled frame, not even once.
  const bool forced = options.multisampling == Multisampling::On;
  // Through GLX on an X11 desktop, through EGL elsewhere and where GLX makes no context at all.
  self->path_ = PreferredPresentPath(driver);
  const auto create = [&](int samples) {
    AskForPresentPath(self->path_);
    if (self->Create(options, samples, error)) return true;
    if (self->path_ == PresentPath::Egl) return false;
    self->path_ = PresentPath::Egl;
    AskForPresentPath(self->path_);
    return self->Create(options, samples, error);
  };
  if (!create(forced ? options.samples : 0) && !(forced && create(0))) return nullptr;
  // Before any window closes again, so the driver is not unloaded and loaded anew in between.
  if (!driverKept) KeepNewLibrariesLoaded(librariesBefore);
  driverKept = true;
  if (options.multisampling == Multisampling::Auto && !noDisplay) {
    const int wanted = ChooseSamples(Multisampling::Auto, self->renderer_, options.samples);
    if (wanted > 0) {
      self->Close();
      if (!create(wanted) && !create(0)) return nullptr;
    }
  }
  if (options.sizeInPixels) self->FitDrawable({options.width, options.height});
  // Small enough for a phone's frame but not too small to find again; never above the size asked.
  const glm::ivec2 opened = self->WindowSize();
  SDL_SetWindowMinimumSize(self->window_, std::min(180, opened.x), std::min(320, opened.y));
  SDL_GL_MakeCurrent(self->window_, self->context_);
  if (!options.hidden) SDL_ShowWindow(self->window_);
  error.clear();
  return self;
}

bool SdlWindow::Create(const WindowOptions& options, int samples, std::string& error) {
  AskForContext(samples);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("OpenGL ES 3.0 context: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  GLint got = 0;
  glGetIntegerv(GL_SAMPLES, &got);
  samples_ = got;
  const GLubyte* name = glGetString(GL_RENDERER);
  renderer_ = name ? reinterpret_cast<const char*>(name) : "";
  return true;
}

void SdlWindow::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  samples_ = 0;
}

void SdlWindow::FitDrawable(glm::ivec2 pixels) {
  const glm::ivec2 drawable = DrawableSize();
  const glm::ivec2 points = WindowSize();
  if (drawable == pixels || drawable.x <= 0 || drawable.y <= 0) return;
  // On a display of higher density the drawable holds more pixels than the window has points.
  const auto scaled = [](int want, int pts, int px) {
    return std::max(1, static_cast<int>(std::lround(double(want) * pts / px)));
  };
  SDL_SetWindowSize(window_, scaled(pixels.x, points.x, drawable.x), scaled(pixels.y, points.y, drawable.y));
}

SdlWindow::~SdlWindow() { Close(); }

glm::ivec2 SdlWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 SdlWindow::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

double SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

bool SdlWindow::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

}  // namespace platform::sdl
