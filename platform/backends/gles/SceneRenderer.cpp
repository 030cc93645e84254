#include "platform/backends/gles/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

#include "platform/backends/gles/HiddenFaces.h"
#include "platform/backends/gles/Shaders.h"
#include "platform/backends/gles/SightLines.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/services/Time.h"

namespace platform::gles {

namespace {

glm::vec4 ToVec(Color c) { return {c.r, c.g, c.b, c.a}; }

shaders::SurfaceKind KindOf(const Material& m) {
  if (m.shader == "block") return shaders::kGradient;
  if (m.shader == "hollow") return shaders::kHollow;
  if (m.shader == "unlit") return shaders::kUnlit;
  if (m.shader == "cloud") return shaders::kCloud;
  if (m.shader == "outline") return shaders::kOutline;
  if (m.shader == "beacon") return shaders::kBeacon;
  return shaders::kLit;  // "lit", "player" and any kind this backend doesn't know
}

glm::vec3 Forward(const SceneView& view) { return glm::normalize(view.rotation * glm::vec3(0, 0, 1)); }

// Seconds a beacon's wave takes to leave its ring and fade.
constexpr double kBeaconPulse = 1.6;

// A mark placed by `model` turned to face the camera, at its place and of its width.
glm::mat4 FacingTheCamera(const glm::mat4& model, glm::quat cameraRotation) {
  const float size = glm::length(glm::vec3(model[0]));
  glm::mat4 m = glm::mat4_cast(cameraRotation) * size;
  m[3] = model[3];
  return m;
}

}  // namespace

bool MainCameraView(SceneView& view) {
  Camera* camera = Camera::main();
  if (!camera) return false;
  view.position = camera->transform().position();
  view.rotation = camera->transform().rotation();
  view.lens.fieldOfView = camera->fieldOfView;
  view.lens.orthographicSize = camera->orthographicSize;
  view.lens.orthographicWeight = camera->ProjectionWeight();
  view.lens.nearPlane = camera->nearClipPlane;
  view.lens.farPlane = camera->farClipPlane;
  view.background = camera->backgroundColor;
  return true;
}

SceneLight MainLight() {
  SceneLight light;
  Light* sun = Light::directional();
  if (!sun) return light;
  light.present = true;
  light.direction = sun->Direction();
  light.color = glm::vec3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
  light.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
  return light;
}

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::function<void(const std::string&)> log) {
  std::unique_ptr<SceneRenderer> r(new SceneRenderer());
  r->log_ = std::move(log);
  for (int kind = 0; kind < shaders::kSurfaceKindCount; ++kind) {
    const auto k = static_cast<shaders::SurfaceKind>(kind);
    r->surfaces_[kind] = LazyProgram("scene's surface kind " + std::to_string(kind), [k] {
      return LazyProgram::Sources{shaders::SceneSource(shaders::kSceneVertex, k),
                                  shaders::SceneSource(shaders::kSceneFragment, k)};
    });
  }
  r->backdrop_ = LazyProgram("backdrop", [] {
    return LazyProgram::Sources{shaders::kBackdropVertex, shaders::kBackdropFragment};
  });
  r->backdropVao_ = MakeVertexArray();
  r->backdropBuffer_ = MakeBuffer();
  glBindVertexArray(r->backdropVao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, r->backdropBuffer_.get());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(BackdropVertex),
                        reinterpret_cast<const void*>(offsetof(BackdropVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BackdropVertex),
                        reinterpret_cast<const void*>(offsetof(BackdropVertex, color)));
  glBindVertexArray(0);
  r->depth_ = LazyProgram("shadow map", [] {
    return LazyProgram::Sources{shaders::kDepthVertex, shaders::kDepthFragment};
  });
  r->instanceBuffer_ = MakeBuffer();
  r->hiddenBuffer_ = MakeBuffer();
  r->cube_ = std::make_unique<MeshBuffers>(MeshKind::Cube, r->instanceBuffer_.get(), r->hiddenBuffer_.get());
  r->quad_ = std::make_unique<MeshBuffers>(MeshKind::Quad, r->instanceBuffer_.get(), r->hiddenBuffer_.get());
  r->shadows_ = std::make_unique<ShadowMap>();
  const char* everyFrame = std::getenv("DIMROLL_SHADOWS_EVERY_FRAME");
  r->shadowsEveryFrame_ = everyFrame && std::string(everyFrame) == "1";
  return r;
}

void SceneRenderer::Upload(const DrawList& list, const SceneView& view) {
  staging_.clear();
  hiddenStaging_.clear();
  std::size_t batchIndex = 0;
  firsts_.clear();
  counts_.clear();
  const glm::vec3 eye = view.position;
  const glm::vec3 forward = Forward(view);
  const SightLines sight = SightLinesOf(view.position, view.rotation, view.lens);
  for (const Batch& b : list.batches) {
    firsts_.push_back(static_cast<GLsizei>(staging_.size()));
    const std::size_t start = staging_.size();
    const std::string& kind = b.material->shader;
    // The solid cubes' faces that others of the batch lie against are left out (HiddenFaces.h).
    const bool solidCubes = b.pass == DrawPass::Opaque && b.mesh == MeshKind::Cube;
    if (kind == "cloud") {
      // Drawn from beyond the level, never between it and the camera.
      for (const glm::mat4& m : b.instances)
        if (const auto placed = CloudBeyondScene(m, sight, list.scene)) staging_.push_back(*placed);
    } else if (kind == "beacon") {
      for (const glm::mat4& m : b.instances) staging_.push_back(FacingTheCamera(m, view.rotation));
    } else {
      staging_.insert(staging_.end(), b.instances.begin(), b.instances.end());
    }
    const std::size_t count = staging_.size() - start;
    counts_.push_back(static_cast<GLsizei>(count));
    const std::vector<std::uint32_t> noneHidden;
    const std::vector<std::uint32_t>& masks = solidCubes ? HiddenFacesOf(batchIndex, b.instances) : noneHidden;
    const auto depth = [&](std::size_t i) { return glm::dot(glm::vec3(staging_[start + i][3]) - eye, forward); };
    order_.resize(count);
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    if (b.pass != DrawPass::Opaque) {
      // See-through surfaces blend correctly only from the back to the front.
      std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t c) { return depth(a) > depth(c); });
    } else {
      // Solid ones from the front to the back: what lies hidden behind a nearer piece then fails
      // the depth test before it is shaded, and the picture is the same.
      std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t c) { return depth(a) < depth(c); });
    }
    sorted_.assign(staging_.begin() + static_cast<std::ptrdiff_t>(start), staging_.end());
    for (std::size_t i = 0; i < count; ++i) {
      staging_[start + i] = sorted_[order_[i]];
      // Clouds and marks were placed anew above; only solid cubes, one for each instance, have masks.
      hiddenStaging_.push_back(masks.empty() ? 0u : masks[order_[i]]);
    }
    ++batchIndex;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.get());
  if (staging_.size() > instanceCapacity_) instanceCapacity_ = std::max<std::size_t>(staging_.size(), 256);
  // A fresh store every frame, so the driver never waits for the GPU to finish last frame's
  // matrices before taking this frame's.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(glm::mat4)), nullptr,
               GL_STREAM_DRAW);
  if (!staging_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size() * sizeof(glm::mat4)),
                    staging_.data());
  glBindBuffer(GL_ARRAY_BUFFER, hiddenBuffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(std::uint32_t)), nullptr,
               GL_STREAM_DRAW);
  if (!hiddenStaging_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(hiddenStaging_.size() * sizeof(std::uint32_t)),
                    hiddenStaging_.data());
}

const std::vector<std::uint32_t>& SceneRenderer::HiddenFacesOf(std::size_t batch, const std::vector<glm::mat4>& cubes) {
  if (hiddenMemo_.size() <= batch) hiddenMemo_.resize(batch + 1);
  HiddenMemo& memo = hiddenMemo_[batch];
  // A level at rest keeps its blocks where they are, frame after frame: worked out again only
  // when they changed.
  if (memo.cubes != cubes) {
    memo.cubes = cubes;
    memo.masks = HiddenFaces(cubes);
  }
  return memo.masks;
}

namespace {

// The texels of the shadow map that a unit mesh placed by `model` can cover, seen through
// `light`, widened by the filter's and the bias's reach.
glm::ivec4 Footprint(const glm::mat4& light, const glm::mat4& model) {
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec4 p((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f, 1);
    const glm::vec2 seen(light * (model * p));
    lo = glm::min(lo, seen);
    hi = glm::max(hi, seen);
  }
  const float size = float(ShadowMap::kSize);
  const glm::vec2 from = glm::floor((lo * 0.5f + 0.5f) * size) - 2.0f;
  const glm::vec2 to = glm::ceil((hi * 0.5f + 0.5f) * size) + 2.0f;
  return glm::ivec4(glm::clamp(from, glm::vec2(0), glm::vec2(size)), glm::clamp(to, glm::vec2(0), glm::vec2(size)));
}

glm::ivec4 Union(const glm::ivec4& a, const glm::ivec4& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

}  // namespace

SceneRenderer::ShadowUpdate SceneRenderer::ShadowsChanged(const DrawList& list, const glm::mat4& lightMatrix) {
  nextLayout_.clear();
  nextCasters_.clear();
  for (const Batch& b : list.batches) {
    if (!b.castShadows || b.pass != DrawPass::Opaque) continue;
    nextLayout_.emplace_back(b.mesh, b.instances.size());
    nextCasters_.insert(nextCasters_.end(), b.instances.begin(), b.instances.end());
  }
  ShadowUpdate update;
  if (!shadowsDrawn_ || shadowsEveryFrame_ || lightMatrix != shadowLight_ || nextLayout_ != shadowLayout_) {
    update.needed = true;
  } else {
    // The same light and the same casters: only the ones that moved, where they were and where
    // they are, need drawing again.
    for (std::size_t i = 0; i < nextCasters_.size(); ++i) {
      if (nextCasters_[i] == shadowCasters_[i]) continue;
      const glm::ivec4 both = Union(Footprint(lightMatrix, shadowCasters_[i]), Footprint(lightMatrix, nextCasters_[i]));
      update.region = update.needed ? Union(update.region, both) : both;
      update.needed = true;
      update.partial = true;
    }
  }
  if (update.needed) {
    shadowsDrawn_ = true;
    shadowLight_ = lightMatrix;
    shadowLayout_.swap(nextLayout_);
    shadowCasters_.swap(nextCasters_);
  }
  return update;
}

void SceneRenderer::SetMaterial(GlProgram& program, const Batch& batch) {
  const Material& m = *batch.material;
  program.Set("uColor", ToVec(m.color));
  program.Set("uColorHigh", ToVec(m.HasColor("_ColorHigh") ? m.GetColor("_ColorHigh") : m.color));
  program.Set("uColorLow", ToVec(m.HasColor("_ColorLow") ? m.GetColor("_ColorLow") : m.color));
  program.Set("uColorX", ToVec(m.HasColor("_ColorX") ? m.GetColor("_ColorX") : Color{1, 1, 1, 1}));
  program.Set("uColorY", ToVec(m.HasColor("_ColorY") ? m.GetColor("_ColorY") : Color{0, 0, 0, 0}));
  const Color glow = m.GetColor("_Emission");  // (0, 0, 0, 0) for a surface that doesn't glow
  program.Set("uEmission", glm::vec3(glow.r, glow.g, glow.b));
}

void SceneRenderer::BuildEveryProgram() {
  for (LazyProgram& kind : surfaces_) kind.Get(log_);
  backdrop_.Get(log_);
  depth_.Get(log_);
}

GlProgram* SceneRenderer::Surface(shaders::SurfaceKind kind) {
  GlProgram* built = surfaces_[kind].Get(log_);
  if (!built) return nullptr;
  GlProgram& program = *built;
  program.Use();
  if (prepared_[kind]) return built;
  // What every kind may read of this frame, given to each program before its first batch.
  const FrameUniforms& f = frame_;
  program.Set("uViewProjection", f.viewProjection);
  program.Set("uLightViewProjection", f.lightViewProjection);
  program.Set("uLightDirection", f.lightDirection);
  program.Set("uLightColor", f.lightColor);
  program.Set("uShadowStrength", f.shadowStrength);
  program.Set("uShadowMap", 0);
  program.Set("uEye", f.eye);
  program.Set("uForward", f.forward);
  program.Set("uFogColor", f.fogColor);
  program.Set("uSight", f.sight);
  program.Set("uPulse", f.pulse);
  program.Set("uOutlined", 0.5f / kOutlineBoxScale);
  program.Set("uFog", f.fog);
  program.Set("uGradient", f.gradient);
  prepared_[kind] = true;
  return built;
}

void SceneRenderer::DrawBackdrop(GlProgram& program, const Material& m, const SceneView& view) {
  glm::vec4 low = ToVec(m.HasColor("_ColorLow") ? m.GetColor("_ColorLow") : view.background);
  glm::vec4 high = ToVec(m.HasColor("_ColorHigh") ? m.GetColor("_ColorHigh") : view.background);
  low.a = high.a = 1;
  // A quad over the unit screen; its colour runs from the bottom vertices to the top ones.
  const BackdropVertex bl{{0, 0}, low}, br{{1, 0}, low}, tr{{1, 1}, high}, tl{{0, 1}, high};
  const BackdropVertex quad[] = {bl, br, tr, bl, tr, tl};
  program.Use();
  glBindVertexArray(backdropVao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, backdropBuffer_.get());
  // A fresh store each time, so the driver never waits for the last frame's draw to let go of it.
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
}

void SceneRenderer::Draw(const DrawList& list, const SceneView& view, const SceneLight& light, GLuint target,
                         int width, int height, FrameStats& stats) {
  Upload(list, view);
  stats.instances += static_cast<int>(staging_.size());
  auto mesh = [&](const Batch& b) -> const MeshBuffers& { return b.mesh == MeshKind::Cube ? *cube_ : *quad_; };

  // 1. The sun's view, when its shadows show at all.
  const bool castsShadows = light.present && light.shadowStrength > 0 && !list.casters.empty && shadows_->valid();
  GlProgram* depth = castsShadows ? depth_.Get(log_) : nullptr;
  const bool shadowsOn = depth != nullptr;
  const glm::mat4 lightMatrix = shadowsOn ? LightViewProjection(light.direction, list.scene) : glm::mat4(1);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // The map is kept from frame to frame: it is drawn again only when a caster or the light has
  // changed (a roll, a lift, a rotation, a level load, the sun turning).
  const ShadowUpdate update = shadowsOn ? ShadowsChanged(list, lightMatrix) : ShadowUpdate{};
  if (update.needed) {
    // A few pieces moving (a floating pick-up turning) redraw only the part of the map they
    // cover, the rest of it stays.
    if (update.partial) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(update.region.x, update.region.y, update.region.z - update.region.x, update.region.w - update.region.y);
    }
    shadows_->BeginWrite();
    depth->Use();
    depth->Set("uLightViewProjection", lightMatrix);
    // The sun's view keeps the meshes' own counter-clockwise outward faces. A cube's back faces
    // lie behind its front ones, so culling them leaves the map as it was, for half the work; a
    // quad is one face and is drawn from either side.
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    for (std::size_t i = 0; i < list.batches.size(); ++i) {
      const Batch& b = list.batches[i];
      if (!b.castShadows || b.pass != DrawPass::Opaque) continue;
      if (b.mesh == MeshKind::Cube)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
      mesh(b).Draw(firsts_[i], static_cast<GLsizei>(b.instances.size()));
      ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
  }

  // 2. The camera's view.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  glClearDepthf(1);
  if (GlProgram* backdrop = list.backdrop ? backdrop_.Get(log_) : nullptr) {
    // The backdrop covers every pixel, opaque, so the colour needs no clearing under it; it is
    // drawn behind everything and writes no depth, so the scene draws over it as over a clear.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    DrawBackdrop(*backdrop, *list.backdrop, view);
    ++stats.drawCalls;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
  } else {
    glClearColor(view.background.r, view.background.g, view.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (list.batches.empty()) return;

  const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
  const glm::vec3 forward = Forward(view);
  FrameUniforms& f = frame_;
  f.viewProjection = ProjectionMatrix(view.lens, aspect) * ViewMatrix(view.position, view.rotation);
  f.lightViewProjection = lightMatrix;
  f.lightDirection =
      light.present ? glm::normalize(light.direction) : glm::normalize(glm::vec3(0.3f, -1, 0.5f));
  f.lightColor = light.present ? light.color : glm::vec3(1);
  f.shadowStrength = shadowsOn ? light.shadowStrength : 0.0f;
  f.eye = view.position;
  f.forward = forward;
  f.fogColor = glm::vec3(view.background.r, view.background.g, view.background.b);
  const SightLines sight = SightLinesOf(view.position, view.rotation, view.lens);
  f.sight = sight.parallel ? glm::vec4(sight.forward, 0) : glm::vec4(sight.origin, 1);
  f.pulse = float(std::fmod(Time::time(), kBeaconPulse) / kBeaconPulse);
  // Fog begins at the middle of the scene, so the front half stays crisp, and thickens towards
  // its back; what lies well past the back is swallowed by the background.
  const float centreDepth = list.scene.empty ? 10.0f : glm::dot(list.scene.Center() - view.position, forward);
  const float reach = list.scene.Radius();
  f.fog = glm::vec2(centreDepth, centreDepth + 1.25f * reach + 5.0f);
  // The gradient rises from the fog colour well below the lowest blocks to the block colour
  // just above their tops, so the level stands in its own colour and its foot melts into the fog.
  const float ground = list.gradient.empty ? 0.0f : list.gradient.min.y;
  f.gradient = glm::vec2(ground - 2.5f, ground + 1.0f);
  prepared_.fill(false);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadows_->texture());

  glFrontFace(GL_CW);  // the view's z flip turns the meshes' outward faces clockwise
  glCullFace(GL_BACK);
  for (DrawPass pass :
       {DrawPass::Opaque, DrawPass::Hollow, DrawPass::Transparent, DrawPass::Outline, DrawPass::Overlay}) {
    if (pass == DrawPass::Opaque) {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    } else {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    // An outline shows only where something nearer hides its box; a mark shows over everything.
    if (pass == DrawPass::Outline) glDepthFunc(GL_GREATER);
    if (pass == DrawPass::Overlay) glDisable(GL_DEPTH_TEST);
    for (std::size_t i = 0; i < list.batches.size(); ++i) {
      const Batch& b = list.batches[i];
      if (b.pass != pass || counts_[i] == 0) continue;
      GlProgram* program = Surface(KindOf(*b.material));
      if (!program) continue;
      SetMaterial(*program, b);
      const GLsizei count = counts_[i];
      // A cloud's puffs and an outline are traced from the box's near faces alone.
      const bool nearFacesOnly = b.material->shader == "cloud" || pass == DrawPass::Outline;
      if (b.mesh == MeshKind::Cube && pass != DrawPass::Opaque && !nearFacesOnly) {
        // Far faces first, then near ones, so each see-through cube blends in order.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        mesh(b).Draw(firsts_[i], count);
        glCullFace(GL_BACK);
        mesh(b).Draw(firsts_[i], count);
        stats.drawCalls += 2;
      } else {
        if (b.mesh == MeshKind::Cube)
          glEnable(GL_CULL_FACE);
        else
          glDisable(GL_CULL_FACE);  // a quad is seen from either side
        mesh(b).Draw(firsts_[i], count);
        ++stats.drawCalls;
      }
    }
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace platform::gles
