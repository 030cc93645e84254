#include "platform/backends/gles/HiddenFaces.h"

#include <cstring>
#include <unordered_map>

namespace platform::gles {

namespace {

// A cube's centre, exactly as its matrix holds it.
struct Centre {
  std::uint32_t bits[3];
  bool operator==(const Centre& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
};

struct CentreHash {
  std::size_t operator()(const Centre& c) const {
    return (std::size_t(c.bits[0]) * 73856093u) ^ (std::size_t(c.bits[1]) * 19349663u) ^
           (std::size_t(c.bits[2]) * 83492791u);
  }
};

Centre CentreOf(glm::vec3 p) {
  Centre c{};
  std::memcpy(c.bits, &p, sizeof c.bits);
  return c;
}

// The cube's size when its matrix only moves it and scales it alike on every axis; 0 otherwise.
float PlainSize(const glm::mat4& m) {
  const float s = m[0][0];
  const bool plain = s > 0 && m[0][1] == 0 && m[0][2] == 0 && m[0][3] == 0 && m[1][0] == 0 && m[1][1] == s &&
                     m[1][2] == 0 && m[1][3] == 0 && m[2][0] == 0 && m[2][1] == 0 && m[2][2] == s &&
                     m[2][3] == 0 && m[3][3] == 1;
  return plain ? s : 0.0f;
}

}  // namespace

std::vector<std::uint32_t> HiddenFaces(const std::vector<glm::mat4>& cubes) {
  std::vector<std::uint32_t> masks(cubes.size(), 0);
  std::unordered_map<Centre, float, CentreHash> sizes;
  sizes.reserve(cubes.size());
  for (const glm::mat4& m : cubes)
    if (const float s = PlainSize(m); s > 0) sizes.emplace(CentreOf(glm::vec3(m[3])), s);
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    const float s = PlainSize(cubes[i]);
    if (s <= 0) continue;
    const glm::vec3 centre(cubes[i][3]);
    for (int face = 0; face < 6; ++face) {
      // The neighbour on that side, of the same size, its centre exactly one size away.
      const auto it = sizes.find(CentreOf(centre + kFaceNormals[face] * s));
      if (it != sizes.end() && it->second == s) masks[i] |= 1u << face;
    }
  }
  return masks;
}

}  // namespace platform::gles
