#pragma once
// Small helpers for building scenes in code: interface rectangles, labels, buttons, images.
// Positions and sizes are in the 1080 x 2340 reference units of the canvas.
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/objects/GameObject.h"
#include "platform/services/Color.h"

namespace platform {
class Button;
class Image;
class Scene;
class Text;
}  // namespace platform

namespace kit {

// Rotation that turns +z into `forward` with y up (the world is left-handed: x right, y up,
// z forward), for placing cameras.
glm::quat LookRotation(glm::vec3 forward);

// A root canvas object named `name`.
platform::GameObject* MakeCanvas(platform::Scene& scene, const std::string& name, int sortingOrder = 0);

// A rectangle anchored at `anchor` (0..1 of the parent), offset by `position`, of `size`.
platform::GameObject* MakeRect(platform::GameObject* parent, const std::string& name, glm::vec2 anchor,
                               glm::vec2 position, glm::vec2 size);
// A rectangle that fills its parent.
platform::GameObject* MakeFill(platform::GameObject* parent, const std::string& name);

platform::Image* AddImage(platform::GameObject* object, platform::Color color, const std::string& sprite = "");
platform::Text* AddText(platform::GameObject* object, const std::string& text, float fontSize,
                        platform::Color color = {1, 1, 1, 1});
// A button with a face image and an optional caption child; `onClick` is bound at once.
platform::Button* MakeButton(platform::GameObject* parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, const std::string& caption,
                             std::function<void()> onClick, const std::string& sprite = "");

}  // namespace kit
