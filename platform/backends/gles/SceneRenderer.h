#pragma once
// Draws the 3D scene: the sun's shadow map, then the main camera's view of every batch —
// opaque blocks and the player, hollow blocks over them, then other see-through surfaces, then
// outlines where something hides them and marks over everything — with the camera's
// background colour behind and as the fog colour.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <GLES3/gl3.h>

#include <glm/glm.hpp>

#include "platform/backends/gles/DrawList.h"
#include "platform/backends/gles/GlHandle.h"
#include "platform/backends/gles/GlProgram.h"
#include "platform/backends/gles/MeshBuffers.h"
#include "platform/backends/gles/Shaders.h"
#include "platform/backends/gles/ShadowMap.h"
#include "platform/backends/gles/ViewProjection.h"
#include "platform/services/Color.h"

namespace platform::gles {

// The view the scene is drawn through: the main camera's placement and lens.
struct SceneView {
  glm::vec3 position{0, 0, 0};
  glm::quat rotation{1, 0, 0, 0};
  Lens lens;
  Color background{0, 0, 0, 1};
};

// The sun: where its light goes, its colour and how dark its shadows are.
struct SceneLight {
  bool present = false;
  glm::vec3 direction{0.3f, -1, 0.5f};
  glm::vec3 color{1, 1, 1};
  float shadowStrength = 0;
};

struct FrameStats {
  int drawCalls = 0;
  int instances = 0;
  int programsBuilt = 0;  // shader programs built for this frame, the first drawn with them
};

class SceneRenderer {
 public:
  // `log` hears of a shader program that does not build when first drawn with.
  static std::unique_ptr<SceneRenderer> Create(std::function<void(const std::string&)> log);

  // Draws into the framebuffer `target` (0: the window) of `width` x `height` pixels, the list's
  // backdrop behind the scene when it has one.
  void Draw(const DrawList& list, const SceneView& view, const SceneLight& light, GLuint target, int width,
            int height, FrameStats& stats);
  // Builds every program now rather than when first drawn with.
  void BuildEveryProgram();

 private:
  SceneRenderer() = default;
  void Upload(const DrawList& list, const SceneView& view);
  void SetMaterial(GlProgram& program, const Batch& batch);
  // The program of a surface kind, in use and given this frame's values; null when it cannot be
  // built.
  GlProgram* Surface(shaders::SurfaceKind kind);
  void DrawBackdrop(GlProgram& program, const Material& material, const SceneView& view);
  // Whether the shadow map must be drawn again for these casters seen through `lightMatrix`, and
  // where: all of it, or only the texels (x0, y0, x1, y1) that the casters which moved covered
  // before and cover now. Remembers them as what the map holds.
  struct ShadowUpdate {
    bool needed = false;
    bool partial = false;
    glm::ivec4 region{0, 0, 0, 0};
  };
  ShadowUpdate ShadowsChanged(const DrawList& list, const glm::mat4& lightMatrix);

  // What every surface program reads of the frame being drawn.
  struct FrameUniforms {
    glm::mat4 viewProjection{1}, lightViewProjection{1};
    glm::vec3 lightDirection{0, -1, 0}, lightColor{1, 1, 1};
    float shadowStrength = 0;
    glm::vec3 eye{0, 0, 0}, forward{0, 0, 1}, fogColor{0, 0, 0};
    glm::vec4 sight{0, 0, 0, 1};
    float pulse = 0;
    glm::vec2 fog{0, 0}, gradient{0, 0};
  };
  struct BackdropVertex {
    glm::vec2 position;
    glm::vec4 color;
  };

  std::function<void(const std::string&)> log_;
  // Each built when first drawn with: a level with no hollow blocks never builds theirs.
  std::array<LazyProgram, shaders::kSurfaceKindCount> surfaces_;
  std::array<bool, shaders::kSurfaceKindCount> prepared_{};  // given this frame's values yet
  FrameUniforms frame_;
  LazyProgram backdrop_;
  GlVertexArray backdropVao_;
  GlBuffer backdropBuffer_;
  LazyProgram depth_;
  GlBuffer instanceBuffer_;
  GlBuffer hiddenBuffer_;  // one mask of hidden faces per instance, as the matrices
  std::size_t instanceCapacity_ = 0;
  std::unique_ptr<MeshBuffers> cube_;
  std::unique_ptr<MeshBuffers> quad_;
  std::unique_ptr<ShadowMap> shadows_;
  std::vector<glm::mat4> staging_;
  std::vector<std::uint32_t> hiddenStaging_;
  std::vector<std::size_t> order_;  // a batch's instances in drawing order
  std::vector<glm::mat4> sorted_;
  // Each batch's hidden faces (by its place in the list) and the cubes they were worked out for.
  struct HiddenMemo {
    std::vector<glm::mat4> cubes;
    std::vector<std::uint32_t> masks;
  };
  std::vector<HiddenMemo> hiddenMemo_;
  const std::vector<std::uint32_t>& HiddenFacesOf(std::size_t batch, const std::vector<glm::mat4>& cubes);
  std::vector<GLsizei> firsts_;  // per batch, where its matrices start in the instance buffer
  std::vector<GLsizei> counts_;  // and how many it draws (clouds in front of the camera are left out)
  // What the shadow map holds: the light's matrix, each casting batch's mesh and size, and every
  // caster's placement. The map depends on nothing else, so while a level rests it is drawn once.
  bool shadowsDrawn_ = false;
  // DIMROLL_SHADOWS_EVERY_FRAME=1 draws the whole map every frame instead, as a renderer that keeps
  // nothing between frames would: the side-by-side benchmark's fair mode.
  bool shadowsEveryFrame_ = false;
  glm::mat4 shadowLight_{1};
  std::vector<std::pair<MeshKind, std::size_t>> shadowLayout_, nextLayout_;
  std::vector<glm::mat4> shadowCasters_, nextCasters_;
};

// The main camera's view, from the running engine; false when there is no main camera.
bool MainCameraView(SceneView& view);
// The scene's directional light, from the running engine.
SceneLight MainLight();

}  // namespace platform::gles
