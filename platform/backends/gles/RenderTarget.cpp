/*
 * Makes a framebuffer from a colour and a depth renderbuffer, and reads its pixels back. valid_
 * turns true only when GL reports the framebuffer complete; a size of zero or less returns before
 * any GL call and leaves it false.
 */
#include "platform/backends/gles/RenderTarget.h"

namespace platform::gles {

RenderTarget::RenderTarget(int width, int height) : width_(width), height_(height) {
  if (width <= 0 || height <= 0) return;
  color_ = MakeRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, color_.get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  depth_ = MakeRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  framebuffer_ = MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_.get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
  // The check looks at the bound framebuffer, so it comes before the unbinding.
  valid_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Leaves framebuffer 0 bound, whatever was bound before, so further drawing into this target has
// to bind it again.
Picture RenderTarget::Read() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  Picture p = ReadFramebuffer(width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return p;
}

}  // namespace platform::gles
