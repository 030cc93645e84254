/*
 * Decides visibility afresh on each call, from material and activation.
 */
#include "platform/render/MeshRenderer.h"

namespace platform {

bool MeshRenderer::IsVisible() const { return material && isActiveAndEnabled(); }

}  // namespace platform
