#pragma once
// The directional light's depth map: the scene seen from the sun, which the surface shader
// compares against to darken what lies behind a block.
#include <GLES3/gl3.h>

#include <glm/glm.hpp>

#include "platform/backends/gles/DrawList.h"
#include "platform/backends/gles/GlHandle.h"

namespace platform::gles {

class ShadowMap {
 public:
  // At 1080 x 2340 a texel of this map spans about two pixels of a block's face on the largest
  // levels, so the one-texel soft edge of a single filtered lookup still reads as a clean line;
  // at 768 or 512 its steps show.
  static constexpr int kSize = 1024;

  ShadowMap();  // needs a current GL context
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  bool valid() const { return valid_; }
  // Binds the map as the render target, cleared (within the scissor box when one is set), with
  // its viewport.
  void BeginWrite() const;
  GLuint texture() const { return depth_.get(); }

 private:
  GlTexture depth_;
  GlFramebuffer framebuffer_;
  bool valid_ = false;
};

// A light's view and projection that take in the whole of `bounds`, looking along `direction`.
glm::mat4 LightViewProjection(glm::vec3 direction, const Bounds& bounds);

}  // namespace platform::gles
