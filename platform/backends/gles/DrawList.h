#pragma once
// What the scene pass will draw this frame, gathered from the object tree without touching GL:
// every visible mesh renderer, grouped into one batch per material and mesh so that a level of
// any size costs the same few draw calls. Kept apart from the GL code so the batching can be
// checked on its own.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace platform {
class Engine;
}

namespace platform::gles {

// Opaque surfaces first, then hollow blocks (see-through, drawn over what they hide), then
// anything else with a transparent main colour; then what helps the player find things: outlines
// drawn only where something hides their box ("outline"), and marks over everything ("beacon").
enum class DrawPass { Opaque, Hollow, Transparent, Outline, Overlay };

struct Batch {
  std::shared_ptr<const Material> material;
  MeshKind mesh = MeshKind::Cube;
  DrawPass pass = DrawPass::Opaque;
  bool castShadows = false;  // any instance casts
  std::vector<glm::mat4> instances;
  std::vector<bool> casts;   // per instance
};

struct Bounds {
  glm::vec3 min{0, 0, 0}, max{0, 0, 0};
  bool empty = true;
  void Add(glm::vec3 p);
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  float Radius() const { return empty ? 0.0f : glm::length(max - min) * 0.5f; }
};

struct DrawList {
  std::vector<Batch> batches;
  // The first "backdrop" material met: painted over the whole screen behind the scene, in place
  // of a mesh. Null: the camera's background colour alone.
  std::shared_ptr<const Material> backdrop;
  // Every instance's corners, clouds (they drift far and would thin the fog), outlines and marks
  // aside.
  Bounds scene;
  Bounds casters;   // instances that cast shadows
  Bounds gradient;  // the centres of blocks painted with a height gradient
  std::size_t instanceCount = 0;
};

DrawPass PassOf(const Material& material);

// Visible renderers of the active scene and the scene that survives loads, in tree order within
// each batch; batches in order of first appearance.
DrawList CollectDrawList(Engine& engine);

}  // namespace platform::gles
