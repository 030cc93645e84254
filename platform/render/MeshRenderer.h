#pragma once
// Draws its object's mesh with a material. Switching the component off hides the object
// without removing it.
#include <memory>

#include "platform/objects/Component.h"
#include "platform/render/Material.h"

namespace platform {

// The meshes the backends draw: the unit cube (centred, edge 1) and the unit quad (centred,
// edge 1, in the local X-Y plane, facing -Z).
enum class MeshKind { Cube, Quad };

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Material> m, MeshKind kind = MeshKind::Cube)
      : material(std::move(m)), mesh(kind) {}

  std::shared_ptr<Material> material;  // null draws nothing
  MeshKind mesh = MeshKind::Cube;
  bool castShadows = true;

  // Enabled, on an active object, with a material: something to draw.
  bool IsVisible() const;
};

}  // namespace platform
