#pragma once
// The faces of a batch's solid cubes that another cube of the same batch lies flat against: a
// level's blocks stand side by side and on each other, and the faces between two of them are
// inside the blocks, never seen, from the camera or the sun. Drawing them costs the most of a
// frame on a software renderer (each is rasterised and depth-tested, in the shadow map's pass as
// in the camera's), so the vertex shaders put them out of sight.
//
// Only cubes placed by a plain move and one size for all three axes count (a level's blocks at
// rest); a cube turning, stretched (a flat view's depth) or of another size keeps all its faces,
// and so does every face of a neighbour of it.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform::gles {

// Bit i of a cube's mask is its face along kFaceNormals[i], in the cube's own axes.
inline constexpr glm::vec3 kFaceNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// One mask per instance of the unit cube (model matrices), in the same order.
std::vector<std::uint32_t> HiddenFaces(const std::vector<glm::mat4>& cubes);

}  // namespace platform::gles
