/*
 * Shows a mesh only with a material and while active and enabled.
 */
#include "platform/MeshRenderer.h"

namespace platform {

bool MeshRenderer::IsVisible() const { return material && isActiveAndEnabled(); }

}  // namespace platform
