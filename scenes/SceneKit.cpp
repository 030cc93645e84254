/*
 * Builds interface objects out of a few layers. A canvas is the root, rectangles are created under
 * a parent and in that parent's scene, and images and labels are components added to a rectangle
 * that already exists. A button is composed from these same helpers. What each helper returns is
 * still open to change, so callers adjust colour, alignment or raycasts afterwards.
 */
#include "scenes/SceneKit.h"

#include "platform/objects/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace kit {

glm::quat LookRotation(glm::vec3 forward) {
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), f);
  // A forward straight up or down is parallel to the y axis, so the cross product vanishes and
  // normalising it would divide by zero; x then serves as right. Forward (0, 0, 1) needs no such
  // help: right is (1, 0, 0), up is (0, 1, 0), no rotation at all. A zero forward has no direction
  // and must not be passed.
  if (glm::dot(r, r) < 1e-8f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

GameObject* MakeCanvas(Scene& scene, const std::string& name, int sortingOrder) {
  GameObject* canvas = scene.CreateObject(name);
  canvas->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  auto* rect = canvas->AddComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  return canvas;
}

GameObject* MakeRect(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size) {
  GameObject* object = parent->scene()->CreateObject(name, parent);
  auto* rect = object->AddComponent<RectTransform>();
  // Both anchors on one point keep the size fixed at sizeDelta; MakeFill spreads them to the
  // corners so that the size follows the parent.
  rect->anchorMin = anchor;
  rect->anchorMax = anchor;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return object;
}

GameObject* MakeFill(GameObject* parent, const std::string& name) {
  GameObject* object = parent->scene()->CreateObject(name, parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  return object;
}

Image* AddImage(GameObject* object, Color color, const std::string& sprite) {
  auto* image = object->AddComponent<Image>();
  image->color = color;
  image->sprite = sprite;
  return image;
}

Text* AddText(GameObject* object, const std::string& text, float fontSize, Color color) {
  auto* label = object->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  return label;
}

Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, const std::string& caption, std::function<void()> onClick,
                   const std::string& sprite) {
  GameObject* object = MakeRect(parent, name, anchor, position, size);
  AddImage(object, Color{1, 1, 1, 0.92f}, sprite.empty() ? "rounded" : sprite);
  auto* button = object->AddComponent<Button>();
  // An empty function is not bound, since calling one throws.
  if (onClick) button->AddListener(std::move(onClick));
  if (!caption.empty()) {
    GameObject* label = MakeFill(object, "Text");
    // The caption scales with the button's height: 100 units high gives a font size of 38.
    AddText(label, caption, size.y * 0.38f, Color{0.12f, 0.14f, 0.18f, 1});
  }
  return button;
}

}  // namespace kit
