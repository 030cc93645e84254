#include "platform/backends/gles/Renderer.h"

#include "platform/objects/Engine.h"

namespace platform::gles {

std::unique_ptr<Renderer> Renderer::Create(const std::function<void(const std::string&)>& log,
                                           ProgramCache* programs) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->programs_ = programs;
  r->scene_ = SceneRenderer::Create(log);
  std::string fontError;
  std::unique_ptr<FontAtlas> font = FontAtlas::Load(FontAtlas::DefaultFontPath(), fontError);
  if (!font && log) log("labels are not drawn: " + fontError);
  r->ui_ = UiRenderer::Create(std::move(font), log);
  return r;
}

FrameStats Renderer::Draw(Engine& engine, GLuint target, int width, int height) {
  const int builtBefore = GlProgram::BuiltCount();
  FrameStats stats = DrawFrame(engine, target, width, height);
  stats.programsBuilt = GlProgram::BuiltCount() - builtBefore;
  return stats;
}

FrameStats Renderer::DrawFrame(Engine& engine, GLuint target, int width, int height) {
  FrameStats stats;
  // Programs are built while drawing, the first time each is needed, and kept.
  ProgramCache::Scope scope(programs_);
  UiRenderer& ui = *ui_;
  ui.Collect(engine);
  if (ui.HidesScene()) {
    // Under a cover nothing of the scene would show: the frame is cleared and the cover drawn,
    // or, when the cover is all there is, cleared to its colour. So a screen's first frame (its
    // cover) needs no draw, which on a software renderer is tens of milliseconds the first time.
    list_.batches.clear();
    const glm::vec4 clear = ui.OneColour().value_or(glm::vec4(0, 0, 0, 1));
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ui.OneColour()) ui.Draw(engine, target, width, height, stats);
    return stats;
  }
  list_ = CollectDrawList(engine);
  SceneView view;
  if (!MainCameraView(view)) {
    // No camera: nothing of the scene can be placed; the interface still shows over a blank.
    list_.batches.clear();
    view.background = Color{0, 0, 0, 1};
  }
  scene_->Draw(list_, view, MainLight(), target, width, height, stats);
  ui_->Draw(engine, target, width, height, stats);
  return stats;
}

}  // namespace platform::gles
