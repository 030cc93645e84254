#include "platform/backends/gles/ShadowMap.h"

#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace platform::gles {

ShadowMap::ShadowMap() {
  depth_ = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, depth_.get());
  // Sixteen bits of depth are plenty over a level's few units of depth, at half the memory of 24.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
               nullptr);
  // Linear filtering with compare mode: one lookup blends the verdicts of the four nearest texels
  // in hardware, a soft edge one texel wide.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  framebuffer_ = MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.get(), 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  valid_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::BeginWrite() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glViewport(0, 0, kSize, kSize);
  glClear(GL_DEPTH_BUFFER_BIT);
}

glm::mat4 LightViewProjection(glm::vec3 direction, const Bounds& sceneBounds) {
  const glm::vec3 dir = glm::length(direction) > 0 ? glm::normalize(direction) : glm::vec3(0, -1, 0);
  // Framed on whole cells: a piece moving within its cell (a floating pick-up bobbing and
  // turning) leaves the frame, and so the rest of the map, as it is.
  Bounds bounds = sceneBounds;
  if (!bounds.empty) {
    bounds.min = glm::floor(bounds.min);
    bounds.max = glm::ceil(bounds.max);
  }
  const glm::vec3 center = bounds.Center();
  const float radius = std::max(bounds.Radius(), 0.5f) + 0.5f;
  const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAt(center - dir * (radius + 1), center, up);
  // Across the light, the map spans the scene's box as the sun sees it, not the sphere round it:
  // a level is wide and flat, so the box spends the texels on blocks rather than on sky. Along
  // the light the depth range stays the sphere's, which the depth bias is made for.
  glm::vec2 lo(-radius), hi(radius);
  if (!bounds.empty) {
    lo = glm::vec2(std::numeric_limits<float>::max());
    hi = -lo;
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 p((corner & 1) ? bounds.max.x : bounds.min.x, (corner & 2) ? bounds.max.y : bounds.min.y,
                        (corner & 4) ? bounds.max.z : bounds.min.z);
      const glm::vec2 seen(view * glm::vec4(p, 1));
      lo = glm::min(lo, seen);
      hi = glm::max(hi, seen);
    }
    // Room round the box for the filter's reach at its edge.
    lo -= glm::vec2(0.25f);
    hi += glm::vec2(0.25f);
  }
  const glm::mat4 projection = glm::ortho(lo.x, hi.x, lo.y, hi.y, 0.01f, 2 * radius + 2);
  return projection * view;
}

}  // namespace platform::gles
