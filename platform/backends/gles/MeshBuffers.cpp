/*
 * Fills static vertex and index buffers for one mesh and draws runs of instances of it. The
 * constructor records the mesh's own attributes in a vertex array; the per-instance ones are left
 * to Draw, which points them at a range of the two shared buffers before it draws. Those two
 * buffers are held as plain GL names, neither made nor filled here, so they must outlive the
 * drawing done with this mesh.
 */
#include "platform/backends/gles/MeshBuffers.h"

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform::gles {

namespace {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// `u` cross `w` must equal `normal`, or the winding turns round: for +x, y cross z gives x. Each
// call adds four vertices, so the fifth face has base 16 and indices 16, 17, 18, 16, 18, 19.
void AddFace(std::vector<Vertex>& v, std::vector<GLushort>& idx, glm::vec3 normal, glm::vec3 u, glm::vec3 w) {
  // Corners counter-clockwise seen from outside, by the right-hand rule of the raw numbers.
  const auto base = static_cast<GLushort>(v.size());
  const glm::vec3 c = normal * 0.5f;
  v.push_back({c - u * 0.5f - w * 0.5f, normal});
  v.push_back({c + u * 0.5f - w * 0.5f, normal});
  v.push_back({c + u * 0.5f + w * 0.5f, normal});
  v.push_back({c - u * 0.5f + w * 0.5f, normal});
  for (GLushort k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<GLushort>(base + k));
}

}  // namespace

MeshBuffers::MeshBuffers(MeshKind kind, GLuint instances, GLuint hidden) : instances_(instances), hidden_(hidden) {
  std::vector<Vertex> v;
  std::vector<GLushort> idx;
  if (kind == MeshKind::Cube) {
    // The faces come in the order of kFaceNormals, so vertices 4i to 4i+3 belong to bit i of a
    // hidden-faces mask.
    AddFace(v, idx, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    AddFace(v, idx, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    AddFace(v, idx, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    AddFace(v, idx, {0, -1, 0}, {1, 0, 0}, {0, 0, 1});
    AddFace(v, idx, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    AddFace(v, idx, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
  } else {
    // In the local x-y plane, seen from -z (the side a camera looking along +z sees).
    const glm::vec3 n{0, 0, -1};
    v = {{{-0.5f, -0.5f, 0}, n}, {{-0.5f, 0.5f, 0}, n}, {{0.5f, 0.5f, 0}, n}, {{0.5f, -0.5f, 0}, n}};
    idx = {0, 1, 2, 0, 2, 3};
  }
  indexCount_ = static_cast<GLsizei>(idx.size());

  vao_ = MakeVertexArray();
  vertices_ = MakeBuffer();
  indices_ = MakeBuffer();
  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPositionAttribute);
  glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormalAttribute);
  glVertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  // The vertex array remembers its element buffer, so this is bound while the array is, and not
  // unbound before it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLushort)), idx.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
}

void MeshBuffers::Draw(GLsizei first, GLsizei count) const {
  if (count <= 0) return;
  glBindVertexArray(vao_.get());
  // GLES 3.0 has no base-instance draw, so the matrices and masks are re-pointed at the batch's
  // first one.
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // A mat4 fills four locations, one vec4 column each: with `first` 3, column 2 starts at byte 3 *
  // 64 + 2 * 16 = 224.
  for (GLuint column = 0; column < 4; ++column) {
    const GLuint location = kModelAttribute + column;
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                          reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(glm::mat4) +
                                                        column * sizeof(glm::vec4)));
    glVertexAttribDivisor(location, 1);
  }
  glBindBuffer(GL_ARRAY_BUFFER, hidden_);
  glEnableVertexAttribArray(kHiddenAttribute);
  glVertexAttribIPointer(kHiddenAttribute, 1, GL_UNSIGNED_INT, sizeof(std::uint32_t),
                         reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(std::uint32_t)));
  glVertexAttribDivisor(kHiddenAttribute, 1);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr, count);
}

}  // namespace platform::gles
