#pragma once
// One frame's picture: the scene through the main camera, then the interface over it.
#include <functional>
#include <memory>
#include <string>

#include <GLES3/gl3.h>

#include "platform/backends/gles/DrawList.h"
#include "platform/backends/gles/ProgramCache.h"
#include "platform/backends/gles/SceneRenderer.h"
#include "platform/backends/gles/UiRenderer.h"

namespace platform {
class Engine;
}

namespace platform::gles {

class Renderer {
 public:
  // Needs a current ES 3.0 context. `log` hears about a missing font (labels are then left out,
  // the game still plays) and a shader program that does not build (what it draws is then left
  // out). Each program is built the first time something is drawn with it, through `programs`
  // when given (it must outlive the renderer).
  static std::unique_ptr<Renderer> Create(const std::function<void(const std::string&)>& log,
                                          ProgramCache* programs = nullptr);

  // Draws the engine's scenes into `target` (0: the window) of `width` x `height` pixels.
  FrameStats Draw(Engine& engine, GLuint target, int width, int height);
  const DrawList& lastDrawList() const { return list_; }
  // Builds every program now, for a platform where building one as it is first needed would
  // stall a frame the player sees: a browser keeps no program binaries, so there each is compiled
  // from its sources on every run, tens of milliseconds on a slow phone.
  void BuildEveryProgram() {
    ProgramCache::Scope scope(programs_);
    scene_->BuildEveryProgram();
    ui_->BuildEveryProgram();
  }

 private:
  Renderer() = default;
  FrameStats DrawFrame(Engine& engine, GLuint target, int width, int height);
  ProgramCache* programs_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  DrawList list_;
};

}  // namespace platform::gles
