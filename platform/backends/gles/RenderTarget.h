#pragma once
// An offscreen picture to draw into: a colour and a depth buffer of a chosen size. Tests draw
// their frames here at a small fixed size, whatever window the driver gave them.
#include <GLES3/gl3.h>

#include "platform/backends/gles/GlHandle.h"
#include "platform/backends/gles/PngFile.h"

namespace platform::gles {

class RenderTarget {
 public:
  RenderTarget(int width, int height);  // needs a current GL context
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  bool valid() const { return valid_; }
  GLuint framebuffer() const { return framebuffer_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  Picture Read() const;

 private:
  int width_, height_;
  GlRenderbuffer color_;
  GlRenderbuffer depth_;
  GlFramebuffer framebuffer_;
  bool valid_ = false;
};

}  // namespace platform::gles
