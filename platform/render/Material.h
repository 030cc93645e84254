#pragma once
// What a renderer paints with: a shader kind, a main colour and named colour properties. Shared:
// renderers hold it through std::shared_ptr, so that recolouring one material (the player cube's,
// the fog's, the hollow blocks') recolours everything drawn with it.
//
// Shader kinds the backends know: "lit" (plain shaded surface in the main colour, the default),
// "block", "hollow", "player", "unlit", "cloud" (soft rounded puffs inside the box, always drawn
// from beyond the rest of the scene), "backdrop" (no mesh: the whole screen behind the scene,
// "_ColorLow" at the bottom to "_ColorHigh" at the top), "outline" (a ghost of a box drawn only
// where something hides it: edges in the main colour over a fill in "_ColorHigh"; its mesh is a
// box `kOutlineBoxScale` times the size of the one it outlines, so that what stands a little
// proud of that box never counts as hiding it) and "beacon" (on a quad: a pulsing ring in the
// main colour, facing the camera, drawn over everything).
// Which named colours a kind reads ("_ColorHigh", "_ColorLow", "_ColorX", "_ColorY") is the
// shader's business; the material just keeps them.
// Every kind adds "_Emission", when the material has it, as light of the surface's own (the
// glowing parts of the rarer skins).
#include <map>
#include <string>
#include <string_view>

#include "platform/services/Color.h"

namespace platform {

// How much larger an "outline" mesh is than the box it outlines.
inline constexpr float kOutlineBoxScale = 1.12f;

class Material {
 public:
  Material() = default;
  explicit Material(std::string shaderKind, Color mainColor = {1, 1, 1, 1})
      : shader(std::move(shaderKind)), color(mainColor) {}

  std::string name;
  std::string shader = "lit";
  Color color{1, 1, 1, 1};  // the main colour

  // Named colour properties. "_Color" is the main colour itself. Looked up by the name as given,
  // with no string made of it: the palette sets several every frame.
  void SetColor(std::string_view property, Color value);
  // The property's colour; (0, 0, 0, 0) for a property the material does not have.
  Color GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const;
  // Every named property but the main colour, by name.
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

 private:
  std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace platform
