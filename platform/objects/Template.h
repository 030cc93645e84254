#pragma once
// An object template: what a copy of it looks like. The build step adds the copy's components
// and children; the stored placement is the template's own position, rotation and scale, which a
// copy takes unless it is given a position and rotation of its own.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class GameObject;

struct Template {
  std::string name;
  glm::vec3 position{0, 0, 0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1, 1, 1};
  bool active = true;
  std::function<void(GameObject&)> build;
};

using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(Template t) { return std::make_shared<const Template>(std::move(t)); }

}  // namespace platform
