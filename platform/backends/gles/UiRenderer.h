#pragma once
// Draws the interface over the scene: every canvas in drawing order, images as plain, rounded
// or round rectangles or as the game's control icons, labels in DejaVu Sans, buttons tinted by their state (darker while
// pressed, faded while unusable), fade groups multiplying everything below them. Quads are drawn
// in order, one draw call for each run of quads that share a shader program: rectangles and glyphs
// have a light one of their own; each icon and picture has its own, holding only its outline
// maths, built the first time it is drawn.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include <glm/glm.hpp>

#include "platform/backends/gles/FontAtlas.h"
#include "platform/backends/gles/GlHandle.h"
#include "platform/backends/gles/GlProgram.h"
#include "platform/backends/gles/SceneRenderer.h"
#include "platform/backends/gles/Shaders.h"
#include "platform/services/Color.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace platform::gles {

class UiRenderer {
 public:
  // `font` may be null: labels are then not drawn (the log has said why).
  // `log` hears of a shader program that does not build when first drawn with.
  static std::unique_ptr<UiRenderer> Create(std::unique_ptr<FontAtlas> font,
                                            std::function<void(const std::string&)> log);

  // Lays the interface out and gathers its quads for the next Draw.
  void Collect(Engine& engine);
  // Whether what Collect gathered lies over the whole screen with a plain rectangle of full
  // opacity (a cover, a curtain, an advert): nothing drawn before it would show, neither the scene
  // nor the interface below it, and none of it is drawn.
  bool HidesScene() const { return hidesScene_; }
  // Such a cover with nothing over it makes the picture one colour, which a clear paints exactly
  // as drawing it would: the colour, or nothing when the picture is more than that.
  std::optional<glm::vec4> OneColour() const;
  // Draws what Collect gathered over what `target` holds; the interface's pixels are the engine's
  // screen, stretched over the `width` x `height` target.
  void Draw(Engine& engine, GLuint target, int width, int height, FrameStats& stats);

  FontAtlas* font() const { return font_.get(); }
  // Builds every program now rather than when first drawn with.
  void BuildEveryProgram() {
    for (LazyProgram& program : programs_) program.Get(log_);
  }

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 shape;
  };
  UiRenderer() = default;
  void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, glm::vec4 shape);
  void AddObject(Engine& engine, GameObject& object);
  void UploadAtlas();
  void BindVertices(GLuint vao, GLuint buffer);
  // The interface's drawing state over `target`, with `screen` the size positions are given in.
  // It leaves blending on and the depth test off.
  void BeginPass(GLuint target, int width, int height, glm::vec2 screen);

  std::unique_ptr<FontAtlas> font_;
  std::function<void(const std::string&)> log_;
  // The programs by the number of the runs they draw: 0 the rectangles' and glyphs', then each
  // icon's and picture's by its number. Each is built when first drawn with; most screens draw a
  // few icons, and the others are never built.
  std::array<LazyProgram, shaders::kShapeCount> programs_;
  // The screen's size each program was last given, and this pass's.
  std::array<glm::vec2, shaders::kShapeCount> screenOf_{};
  glm::vec2 screen_{};
  // Consecutive quads drawn by one program, by its number in `programs_`.
  struct Run {
    int program = 0;
    std::size_t first = 0, count = 0;  // vertices
  };
  std::vector<Run> runs_;
  GlVertexArray vao_;
  GlBuffer buffer_;
  GlTexture atlas_;
  std::size_t capacity_ = 0;
  std::vector<Vertex> vertices_;
  bool hidesScene_ = false;
};

}  // namespace platform::gles
