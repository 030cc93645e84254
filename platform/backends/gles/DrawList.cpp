/*
 * Walks the object trees depth first, parent before children, and sorts the renderers it meets
 * into batches. Collector::Visit filters them and Collector::Add files each under its material and
 * mesh, with PassOf choosing the pass once, when a batch is created. The same step grows the
 * scene, caster and gradient bounds.
 */
#include "platform/backends/gles/DrawList.h"

#include <map>
#include <utility>

#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"

namespace platform::gles {

void Bounds::Add(glm::vec3 p) {
  // The first point replaces the zero defaults, which would otherwise pull the origin into the
  // box.
  if (empty) {
    min = max = p;
    empty = false;
    return;
  }
  min = glm::min(min, p);
  max = glm::max(max, p);
}

DrawPass PassOf(const Material& material) {
  // Shader names are tested before alpha, so a hollow material with alpha 0.5 is Hollow, not
  // Transparent.
  if (material.shader == "hollow") return DrawPass::Hollow;
  if (material.shader == "outline") return DrawPass::Outline;
  if (material.shader == "beacon") return DrawPass::Overlay;
  if (material.color.a < 1) return DrawPass::Transparent;
  return DrawPass::Opaque;
}

namespace {

struct Collector {
  DrawList list;
  // Keyed by material address, so equal materials in separate objects get separate batches. Values
  // are positions in list.batches, which stay valid when the vector grows.
  std::map<std::pair<const Material*, MeshKind>, std::size_t> index;

  void Visit(const GameObject& object) {
    if (!object.activeSelf()) return;  // an inactive object hides everything below it
    for (const auto& c : object.components()) {
      const auto* renderer = dynamic_cast<const MeshRenderer*>(c.get());
      if (!renderer || !renderer->enabled() || !renderer->material) continue;
      Add(object, *renderer);
    }
    for (const auto& child : object.children()) Visit(*child);
  }

  void Add(const GameObject& object, const MeshRenderer& renderer) {
    if (renderer.material->shader == "backdrop") {
      if (!list.backdrop) list.backdrop = renderer.material;
      return;
    }
    const auto key = std::make_pair(renderer.material.get(), renderer.mesh);
    auto it = index.find(key);
    if (it == index.end()) {
      Batch b;
      b.material = renderer.material;
      b.mesh = renderer.mesh;
      b.pass = PassOf(*renderer.material);
      it = index.emplace(key, list.batches.size()).first;
      list.batches.push_back(std::move(b));
    }
    Batch& batch = list.batches[it->second];
    const glm::mat4 model = object.transform().LocalToWorld();
    batch.instances.push_back(model);
    // Hollow blocks are see-through; a shadow from them would read as a solid block. Clouds,
    // outlines and marks are no things in the scene.
    const bool partOfScene = renderer.material->shader != "cloud" && batch.pass != DrawPass::Outline &&
                             batch.pass != DrawPass::Overlay;
    const bool casts = renderer.castShadows && batch.pass != DrawPass::Hollow && partOfScene;
    batch.casts.push_back(casts);
    batch.castShadows = batch.castShadows || casts;
    ++list.instanceCount;

    // Meshes other than the cube are taken as flat, so corners 4 to 7 repeat 0 to 3. Bits 0, 1 and
    // 2 of corner pick x, y and z: for a cube, corner 5 is (0.5, -0.5, 0.5).
    const float depth = renderer.mesh == MeshKind::Cube ? 0.5f : 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                            (corner & 4) ? depth : -depth);
      const glm::vec3 world = glm::vec3(model * glm::vec4(local, 1));
      if (partOfScene) list.scene.Add(world);
      if (casts) list.casters.Add(world);
    }
    const std::string& shader = renderer.material->shader;
    // Column 3 of the model matrix is its translation, the object's origin in world space.
    if (shader == "block" || shader == "hollow") list.gradient.Add(glm::vec3(model[3]));
  }
};

}  // namespace

DrawList CollectDrawList(Engine& engine) {
  Collector c;
  if (const Scene* active = engine.activeScene())
    for (const auto& root : active->roots()) c.Visit(*root);
  for (const auto& root : engine.persistentScene().roots()) c.Visit(*root);
  return std::move(c.list);
}

}  // namespace platform::gles
