/*
 * Keeps the main colour in its own field and other named colours in a map, with "_Color" routed to
 * the field.
 */
#include "platform/render/Material.h"

namespace platform {

namespace {
constexpr std::string_view kMainColor = "_Color";
}

void Material::SetColor(std::string_view property, Color value) {
  if (property == kMainColor) {
    color = value;
    return;
  }
  // The map's transparent comparison accepts the view directly; only a new name builds a string.
  if (auto it = colors_.find(property); it != colors_.end())
    it->second = value;
  else
    colors_.emplace(property, value);
}

Color Material::GetColor(std::string_view property) const {
  if (property == kMainColor) return color;
  auto it = colors_.find(property);
  return it == colors_.end() ? Color{} : it->second;
}

bool Material::HasColor(std::string_view property) const {
  return property == kMainColor || colors_.find(property) != colors_.end();
}

}  // namespace platform
