#include "platform/render/Material.h"

namespace platform {

namespace {
const char* const kMainColor = "_Color";
}

void Material::SetColor(const std::string& property, Color value) {
  if (property == kMainColor)
    color = value;
  else
    colors_[property] = value;
}

Color Material::GetColor(const std::string& property) const {
  if (property == kMainColor) return color;
  auto it = colors_.find(property);
  return it == colors_.end() ? Color{} : it->second;
}

bool Material::HasColor(const std::string& property) const {
  return property == kMainColor || colors_.count(property) > 0;
}

}  // namespace platform
