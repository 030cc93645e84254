#pragma once
// The two meshes the scene is made of, on the GPU: the unit cube (24 vertices, so each face has
// its own flat normal — the low-poly look) and the unit quad facing -z. Each mesh's vertex array
// also reads one model matrix and one mask of hidden faces per instance from shared instance
// buffers, so a whole level of blocks goes to the GPU in one draw call.
#include <GLES3/gl3.h>

#include "platform/backends/gles/GlHandle.h"
#include "platform/render/MeshRenderer.h"

namespace platform::gles {

// Attribute locations shared with the scene shaders.
inline constexpr GLuint kPositionAttribute = 0;
inline constexpr GLuint kNormalAttribute = 1;
inline constexpr GLuint kModelAttribute = 2;  // a mat4: locations 2 to 5
inline constexpr GLuint kHiddenAttribute = 6;  // a uint: the faces other cubes hide (HiddenFaces.h)

class MeshBuffers {
 public:
  // Needs a current GL context. `instances` holds mat4s, one per instance, and `hidden` a uint
  // for each of them: its hidden faces.
  MeshBuffers(MeshKind kind, GLuint instances, GLuint hidden);
  MeshBuffers(const MeshBuffers&) = delete;
  MeshBuffers& operator=(const MeshBuffers&) = delete;

  void Bind() const { glBindVertexArray(vao_.get()); }
  // Draws `count` instances starting at matrix `first` of the instance buffer.
  void Draw(GLsizei first, GLsizei count) const;

 private:
  GlVertexArray vao_;
  GlBuffer vertices_;
  GlBuffer indices_;
  GLsizei indexCount_ = 0;
  GLuint instances_ = 0;
  GLuint hidden_ = 0;
};

}  // namespace platform::gles
