#pragma once
// Owning wrappers for GL object names: a buffer, texture, framebuffer or program lives exactly as
// long as the C++ object that holds it, so a renderer torn down mid-frame (window closed, test
// ended) leaks nothing on the GPU and never deletes a name twice.
#include <GLES3/gl3.h>

#include <utility>

namespace platform::gles {

// `Delete` frees one name; a zero name is "nothing held".
template <void (*Delete)(GLuint)>
class GlHandle {
 public:
  GlHandle() = default;
  explicit GlHandle(GLuint name) : name_(name) {}
  ~GlHandle() { Reset(); }
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;
  GlHandle(GlHandle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlHandle& operator=(GlHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }

  GLuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void Reset() {
    if (name_ != 0) Delete(name_);
    name_ = 0;
  }

 private:
  GLuint name_ = 0;
};

namespace gldelete {
inline void Buffer(GLuint n) { glDeleteBuffers(1, &n); }
inline void VertexArray(GLuint n) { glDeleteVertexArrays(1, &n); }
inline void Texture(GLuint n) { glDeleteTextures(1, &n); }
inline void Framebuffer(GLuint n) { glDeleteFramebuffers(1, &n); }
inline void Renderbuffer(GLuint n) { glDeleteRenderbuffers(1, &n); }
inline void Program(GLuint n) { glDeleteProgram(n); }
inline void Shader(GLuint n) { glDeleteShader(n); }
}  // namespace gldelete

using GlBuffer = GlHandle<gldelete::Buffer>;
using GlVertexArray = GlHandle<gldelete::VertexArray>;
using GlTexture = GlHandle<gldelete::Texture>;
using GlFramebuffer = GlHandle<gldelete::Framebuffer>;
using GlRenderbuffer = GlHandle<gldelete::Renderbuffer>;
using GlProgramName = GlHandle<gldelete::Program>;
using GlShaderName = GlHandle<gldelete::Shader>;

inline GlBuffer MakeBuffer() {
  GLuint n = 0;
  glGenBuffers(1, &n);
  return GlBuffer(n);
}
inline GlVertexArray MakeVertexArray() {
  GLuint n = 0;
  glGenVertexArrays(1, &n);
  return GlVertexArray(n);
}
inline GlTexture MakeTexture() {
  GLuint n = 0;
  glGenTextures(1, &n);
  return GlTexture(n);
}
inline GlFramebuffer MakeFramebuffer() {
  GLuint n = 0;
  glGenFramebuffers(1, &n);
  return GlFramebuffer(n);
}
inline GlRenderbuffer MakeRenderbuffer() {
  GLuint n = 0;
  glGenRenderbuffers(1, &n);
  return GlRenderbuffer(n);
}

}  // namespace platform::gles
