/*
 * Draws the interface in two steps: Collect turns the laid-out objects into a list of vertices,
 * and Draw uploads that list and paints it. Collect must come first, since Draw and OneColour only
 * read what it left. Vertices are in screen pixels and are grouped into runs, each a stretch of
 * consecutive quads that share a shader program, so the painting order is kept. Laying out text
 * can add glyphs to the font atlas, which is why Draw sends new bitmaps to the texture before
 * drawing.
 */
#include "platform/backends/gles/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/gles/Shaders.h"
#include "platform/backends/gles/TextLayout.h"
#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace platform::gles {

namespace {

constexpr float kMinimumAlpha = 1.0f / 512;  // below this nothing would reach the screen

glm::vec4 ToVec(Color c) { return {c.r, c.g, c.b, c.a}; }

// How a named picture is drawn: "circle" fully round, "rounded" a soft button face, the game's
// control icons as shapes in the image's colour; an empty name, and any picture this backend
// doesn't have, is a plain rectangle.
glm::vec4 SpriteShape(const std::string& sprite, glm::vec2 half, float unitPixels) {
  static const std::pair<const char*, int> kIcons[] = {
      {"pause", shaders::kIconPause},       {"axis", shaders::kIconAxis},   {"view", shaders::kIconView},
      {"rotator", shaders::kIconRotator},   {"forklift", shaders::kIconForklift},
      {"sound", shaders::kIconSound},       {"strike", shaders::kIconStrike}, {"star", shaders::kIconStar},
      {"home", shaders::kIconHome},         {"homeAlt", shaders::kIconHomeAlt},
      {"shop", shaders::kIconShop},         {"shopAlt", shaders::kIconShopAlt},
      {"skins", shaders::kIconSkins},       {"skinsAlt", shaders::kIconSkinsAlt},
      {"coin", shaders::kIconCoin},         {"finger", shaders::kIconFinger},
      {"fingerFill", shaders::kIconFingerFill}, {"pointerDown", shaders::kIconPointerDown},
      {"pointerUp", shaders::kIconPointerUp},   {"pointerDownFill", shaders::kIconPointerDownFill},
      {"pointerUpFill", shaders::kIconPointerUpFill}};
  if (sprite.empty()) return {shaders::kUiPlain, half.x, half.y, 0};
  if (sprite == "circle") return {shaders::kUiRounded, half.x, half.y, std::min(half.x, half.y)};
  // The radius is 36 canvas units but never more than half the shorter side: a 200 by 40 pixel
  // button at one pixel per unit gets 20.
  if (sprite == "rounded")
    return {shaders::kUiRounded, half.x, half.y, std::min(std::min(half.x, half.y), 36.0f * unitPixels)};
  for (const auto& [name, id] : kIcons)
    if (sprite == name) return {shaders::kUiIcon, half.x, half.y, float(id)};
  static const std::pair<const char*, int> kPictures[] = {
      {"chestSilver", shaders::kPictureChestSilver},         {"chestGold", shaders::kPictureChestGold},
      {"chestDiamond", shaders::kPictureChestDiamond},       {"chestSilverOpen", shaders::kPictureChestSilverOpen},
      {"chestGoldOpen", shaders::kPictureChestGoldOpen},     {"chestDiamondOpen", shaders::kPictureChestDiamondOpen}};
  for (const auto& [name, id] : kPictures)
    if (sprite == name) return {shaders::kUiPicture, half.x, half.y, float(id)};
  return {shaders::kUiPlain, half.x, half.y, 0};
}

// The button whose face or caption this object is: itself or the nearest one above it.
const Button* OwningButton(const GameObject& object) {
  // A disabled button is passed over and the search goes on upwards. It ends at the first canvas,
  // after looking for a button on the canvas's own object.
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (const Button* b = o->GetComponent<Button>(); b && b->enabled()) return b;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

}  // namespace

// Needs a current OpenGL context, as it makes the vertex array, the buffer and the atlas texture
// right away.
std::unique_ptr<UiRenderer> UiRenderer::Create(std::unique_ptr<FontAtlas> font,
                                               std::function<void(const std::string&)> log) {
  std::unique_ptr<UiRenderer> r(new UiRenderer());
  r->log_ = std::move(log);
  // Program 0 serves plain and rounded rectangles and text alike; each icon or picture has a
  // program of its own, at the index equal to its id.
  r->programs_[0] = LazyProgram("interface's rectangles and labels", [] {
    return LazyProgram::Sources{shaders::kUiVertex, shaders::kUiFragment};
  });
  for (int shape = 1; shape < shaders::kShapeCount; ++shape)
    r->programs_[shape] = LazyProgram("interface's picture " + std::to_string(shape), [shape] {
      return LazyProgram::Sources{shaders::kUiVertex, shaders::ShapeSource(shape)};
    });
  r->font_ = std::move(font);
  r->vao_ = MakeVertexArray();
  r->buffer_ = MakeBuffer();
  r->BindVertices(r->vao_.get(), r->buffer_.get());

  r->atlas_ = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, r->atlas_.get());
  // Atlas rows are one byte per pixel with no padding; the default alignment of 4 would misread a
  // bitmap whose width isn't a multiple of four.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  {
    // All zeros to begin with: the filter reads the gaps round each glyph.
    const std::vector<std::uint8_t> blank(static_cast<std::size_t>(FontAtlas::kAtlasSize) * FontAtlas::kAtlasSize, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 blank.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  r->UploadAtlas();  // glyphs made before the renderer existed
  return r;
}

// The vertex array records which buffer each attribute reads at the moment glVertexAttribPointer
// is called, so the buffer has to be bound first. The locations 0 to 3 and their component counts
// must agree with both Vertex and the vertex shader's inputs.
void UiRenderer::BindVertices(GLuint vao, GLuint buffer) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, shape)));
  glBindVertexArray(0);
}

void UiRenderer::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                         glm::vec4 shape) {
  // uvMin belongs to the top-left corner, as the atlas rows run from the top.
  const Vertex bl{{min.x, min.y}, {uvMin.x, uvMax.y}, color, shape};
  const Vertex br{{max.x, min.y}, {uvMax.x, uvMax.y}, color, shape};
  const Vertex tr{{max.x, max.y}, {uvMax.x, uvMin.y}, color, shape};
  const Vertex tl{{min.x, max.y}, {uvMin.x, uvMin.y}, color, shape};
  const bool isShape = shape.x == float(shaders::kUiIcon) || shape.x == float(shaders::kUiPicture);
  // The numbers come from the tables above; kept in range all the same.
  const int program = isShape ? std::clamp(int(shape.w), 1, shaders::kShapeCount - 1) : 0;
  // Only the last run can grow, since joining an earlier one would change what covers what. A
  // plain rectangle, an icon and a label thus make three runs, although the first and third share
  // program 0.
  if (runs_.empty() || runs_.back().program != program) runs_.push_back({program, vertices_.size(), 0});
  runs_.back().count += 6;
  // Two triangles with no index buffer, so each quad is six vertices; the run's count above and
  // OneColour both rely on that number.
  vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
}

// Adds the object's image and then its text, so a caption on the same object lies over its own
// background. An object without a RectTransform adds nothing.
void UiRenderer::AddObject(Engine& engine, GameObject& object) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return;
  const PixelRect r = rect->screenRect();
  const Canvas* canvas = Canvas::RootOf(object);
  const InputState& screen = engine.input();
  const float unitPixels = canvas ? canvas->PixelScale(screen.screenWidth, screen.screenHeight) : 1.0f;
  const Button* button = OwningButton(object);

  if (const Image* image = object.GetComponent<Image>(); image && image->enabled()) {
    Color c = image->DrawnColor();
    // Only the button's own image takes the full tint; images on objects below it keep their
    // colours.
    if (button && button->gameObject() == &object) {
      const Color tint = button->Tint();
      c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
    if (c.a > kMinimumAlpha && r.width > 0 && r.height > 0) {
      const glm::vec2 half(r.width / 2, r.height / 2);
      const glm::vec4 shape = SpriteShape(image->sprite, half, unitPixels);
      // A plain rectangle of full opacity paints its colour exactly, whatever lies under it
      // (blended by 1 and 0): over the whole screen it leaves nothing drawn before it to be seen.
      if (shape.x == float(shaders::kUiPlain) && c.a >= 1 && r.x <= 0 && r.y <= 0 &&
          r.x + r.width >= float(screen.screenWidth) && r.y + r.height >= float(screen.screenHeight)) {
        // Both lists go together, because a run refers to its vertices by index. Objects visited
        // later are still added on top of the covering rectangle, and the flag stays set.
        vertices_.clear();
        runs_.clear();
        hidesScene_ = true;
      }
      // Shapes read their position from the rectangle's centre, in pixels.
      AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {-half.x, half.y}, {half.x, -half.y}, ToVec(c), shape);
    }
  }

  if (const Text* text = object.GetComponent<Text>(); text && text->enabled() && font_ && !text->text.empty()) {
    Color c = text->DrawnColor();
    // A caption fades with its button when the button can't be used.
    if (button) c.a *= button->Tint().a;
    if (c.a > kMinimumAlpha) {
      // The absolute value keeps the size positive when the object is mirrored by a negative
      // scale; LayoutText returns nothing for a size that isn't above zero.
      const float pixelSize = text->fontSize * unitPixels * std::fabs(object.transform().lossyScale().y);
      const TextBlock block = text->shrinkToFit ? LayoutShrunkText(*font_, text->text, pixelSize, r, text->alignment)
                                                : LayoutText(*font_, text->text, pixelSize, r, text->alignment);
      const glm::vec4 shape(shaders::kUiText, 0, 0, 0);
      for (const GlyphQuad& q : block.quads) AddQuad(q.min, q.max, q.uvMin, q.uvMax, ToVec(c), shape);
    }
  }
}

// Sends the atlas only the bitmaps made since the last call. Create runs it once and Draw before
// each painting, so a glyph first met during Collect is in the texture by the time its quad is
// drawn.
void UiRenderer::UploadAtlas() {
  if (!font_) return;
  const std::vector<FontAtlas::Bitmap> bitmaps = font_->TakeNewBitmaps();
  if (bitmaps.empty()) return;
  glBindTexture(GL_TEXTURE_2D, atlas_.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (const FontAtlas::Bitmap& b : bitmaps)
    glTexSubImage2D(GL_TEXTURE_2D, 0, b.x, b.y, b.width, b.height, GL_RED, GL_UNSIGNED_BYTE, b.pixels.data());
}

void UiRenderer::BeginPass(GLuint target, int width, int height, glm::vec2 screen) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  // Quads cover each other purely by the order they are drawn in, so depth plays no part.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: half-transparent over 1 gives
  // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_.get());
  screen_ = screen;
}



// Starts from empty lists each time, so without a UiSystem the later Draw paints nothing.
void UiRenderer::Collect(Engine& engine) {
  vertices_.clear();
  runs_.clear();
  hidesScene_ = false;
  UiSystem* ui = engine.FindSystem<UiSystem>();
  if (!ui) return;
  // Laid out again against the screen as it is now: a redraw between frames (a screenshot, a
  // resized window) must not show last frame's rectangles.
  ui->Layout(engine);
  ui->ForEachInDrawOrder([&](GameObject& o) { AddObject(engine, o); });
}

// Gives a colour only when the covering rectangle is the sole quad left, that is six vertices;
// anything drawn over it means the screen isn't one colour.
std::optional<glm::vec4> UiRenderer::OneColour() const {
  if (!hidesScene_ || vertices_.size() != 6) return std::nullopt;
  return glm::vec4(glm::vec3(vertices_.front().color), 1);
}

void UiRenderer::Draw(Engine& engine, GLuint target, int width, int height, FrameStats& stats) {
  if (vertices_.empty()) return;
  UploadAtlas();

  const InputState& screen = engine.input();
  // The viewport takes the target's size while the shaders get the screen's, so the same vertices
  // fill a target of another resolution. The minimum of 1 also keeps the size apart from the zero
  // that marks a program not yet set up.
  BeginPass(target, width, height, glm::vec2(std::max(screen.screenWidth, 1), std::max(screen.screenHeight, 1)));

  glBindVertexArray(vao_.get());
  // Bound explicitly because the buffer calls below act on this binding, which the vertex array
  // doesn't restore.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  if (vertices_.size() > capacity_) {
    // Counted in vertices and doubled to make reallocation rare: 600 vertices reserve 1200, and
    // 100 reserve the minimum of 1024.
    capacity_ = std::max<std::size_t>(vertices_.size() * 2, 1024);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  const GlProgram* inUse = nullptr;
  for (const Run& run : runs_) {
    GlProgram* program = programs_[run.program].Get(log_);
    // A program that can't be had costs only its own run; the others are still drawn.
    if (!program) continue;
    if (program != inUse) program->Use();
    inUse = program;
    // Uniforms stay with their program: each is given the screen's size only when it changed, and
    // the atlas's unit once.
    if (screenOf_[run.program] != screen_) {
      if (screenOf_[run.program] == glm::vec2(0)) program->Set("uAtlas", 0);
      program->Set("uScreen", screen_);
      screenOf_[run.program] = screen_;
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++stats.drawCalls;
  }
  // Leaves blending off and depth testing on for whatever is drawn next.
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace platform::gles
