#include "platform/render/Primitives.h"

#include <memory>

#include "platform/objects/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

GameObject* CreatePrimitiveCube(const std::string& name, GameObject* parent) {
  GameObject* cube = Engine::Current().CreateObject(name, parent);
  // Each cube gets its own material, so recolouring one block leaves the others alone until the
  // scene hands them a shared one.
  cube->AddComponent<MeshRenderer>(std::make_shared<Material>(), MeshKind::Cube);
  cube->AddComponent<BoxCollider>();
  return cube;
}

}  // namespace platform
