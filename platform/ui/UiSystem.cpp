#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/objects/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// Places the object's rectangle inside its parent's (unscaled, pixels) and carries the local
// scales down; an object without a rectangle passes its parent's rectangle on to its children.
// Each rectangle laid out is noted in `basis` with what it was laid out from, when given, in the
// order of the walk: a rectangle's note is followed by the notes of those below it.
void UiSystem::LayoutNode(GameObject& object, const PixelRect& parent, const ScaleMap& above, float scale,
                          std::vector<RectBasis>* basis, std::size_t& next) {
  PixelRect own = parent;
  ScaleMap map = above;
  std::size_t mine = 0;
  RectTransform* rect = object.GetComponent<RectTransform>();
  if (rect) {
    if (basis) {
      mine = next++;
      if (mine == basis->size()) basis->emplace_back();
      (*basis)[mine] = RectBasis::Of(*rect, parent, above, scale);
    }
    const glm::vec2 parentMin(parent.x, parent.y);
    const glm::vec2 parentSize(parent.width, parent.height);
    const glm::vec2 anchorLow = parentMin + rect->anchorMin * parentSize;
    const glm::vec2 anchorHigh = parentMin + rect->anchorMax * parentSize;
    const glm::vec2 size = (anchorHigh - anchorLow) + rect->sizeDelta * scale;
    const glm::vec2 pivotPoint =
        anchorLow + (anchorHigh - anchorLow) * rect->pivot + rect->anchoredPosition * scale;
    const glm::vec2 low = pivotPoint - size * rect->pivot;
    own = {low.x, low.y, size.x, size.y};

    // Scaling about the pivot: p -> pivot + s * (p - pivot), under whatever the parents do.
    const glm::vec2 s(object.transform().localScale());
    map.k = above.k * s;
    map.o = above.k * (pivotPoint * (glm::vec2(1) - s)) + above.o;
    const glm::vec2 a = map(low);
    const glm::vec2 b = map(low + size);
    const glm::vec2 lo = glm::min(a, b);
    const glm::vec2 extent = glm::abs(b - a);
    rect->screenRect_ = {lo.x, lo.y, extent.x, extent.y};
  }
  for (const auto& child : object.children()) LayoutNode(*child, own, map, scale, basis, next);
  if (rect && basis) (*basis)[mine].end = next;
}

namespace {

// Bit patterns through memcpy: the browser build's standard library has no std::bit_cast.
template <typename Bits, typename Value>
Bits BitsOf(const Value& value) {
  static_assert(sizeof(Bits) == sizeof(Value));
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::uint64_t Bits(glm::vec2 v) { return BitsOf<std::uint64_t>(v); }

bool SameBits(glm::vec2 a, glm::vec2 b) { return Bits(a) == Bits(b); }

bool SameBits(float a, float b) { return BitsOf<std::uint32_t>(a) == BitsOf<std::uint32_t>(b); }

}  // namespace

UiSystem::RectBasis UiSystem::RectBasis::Of(RectTransform& rect, const PixelRect& parent, const ScaleMap& above,
                                            float canvasScale) {
  return {&rect,
          &rect.gameObject()->transform(),
          rect.anchorMin,
          rect.anchorMax,
          rect.pivot,
          rect.anchoredPosition,
          rect.sizeDelta,
          glm::vec2(rect.gameObject()->transform().localScale()),
          parent,
          above,
          canvasScale,
          0};
}

bool UiSystem::RectBasis::Holds(bool scaleHeld) const {
  // One test for all, so that the common case runs straight through.
  std::uint64_t differ = (Bits(rect->anchorMin) ^ Bits(anchorMin)) | (Bits(rect->anchorMax) ^ Bits(anchorMax)) |
                         (Bits(rect->pivot) ^ Bits(pivot)) | (Bits(rect->anchoredPosition) ^ Bits(anchoredPosition)) |
                         (Bits(rect->sizeDelta) ^ Bits(sizeDelta));
  if (!scaleHeld) differ |= Bits(glm::vec2(transform->localScale())) ^ Bits(scale);
  return differ == 0;
}

UiSystem::CanvasBasis UiSystem::CanvasBasis::Of(Canvas& canvas) {
  return {&canvas, canvas.referenceResolution, canvas.matchWidthOrHeight, canvas.worldSpace};
}

bool UiSystem::CanvasBasis::Holds() const {
  return SameBits(canvas->referenceResolution, referenceResolution) &&
         SameBits(canvas->matchWidthOrHeight, matchWidthOrHeight) && canvas->worldSpace == worldSpace;
}

namespace {

void VisitActive(GameObject& object, const std::function<void(GameObject&)>& visit) {
  if (!object.activeSelf()) return;
  visit(object);
  for (const auto& child : object.children()) VisitActive(*child, visit);
}

bool IsRaycastTarget(const GameObject& object) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect || !CanvasGroup::BlocksRaycasts(object)) return false;
  if (const Image* image = object.GetComponent<Image>(); image && image->enabled() && image->raycastTarget)
    return true;
  const Button* button = object.GetComponent<Button>();
  return button && button->enabled();
}

}  // namespace

void UiSystem::Register(Canvas& canvas) {
  for (const auto& c : canvases_)
    if (c.get() == &canvas) return;
  canvases_.emplace_back(&canvas);
  laidOut_.valid = false;
}

void UiSystem::Prune() {
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& c) { return !c; }),
                  canvases_.end());
}

// --- layout and drawing order ---------------------------------------------------------------

// While the shape of the tree is unchanged no object has been removed either, so every canvas
// and rectangle noted is still there to be compared.
bool UiSystem::LayoutComparable(int width, int height) const {
  if (!laidOut_.valid || laidOut_.shape != GameObject::ShapeChanges() || laidOut_.width != width ||
      laidOut_.height != height)
    return false;
  for (const CanvasBasis& c : laidOut_.canvases)
    if (!c.Holds()) return false;
  return true;
}

// A rectangle's place depends only on what its note holds, so laying it out again from its note
// gives it, and everything below it, what a layout of the whole tree would.
void UiSystem::LayoutChanged() {
  std::vector<RectBasis>& rects = laidOut_.rects;
  const std::uint64_t scales = Transform::ScaleChanges();
  const bool scalesHeld = scales == laidOut_.scales;
  for (std::size_t i = 0; i < rects.size();) {
    if (rects[i].Holds(scalesHeld)) {
      ++i;
      continue;
    }
    const RectBasis was = rects[i];
    std::size_t next = i;
    LayoutNode(*was.rect->gameObject(), was.parent, was.above, was.canvasScale, &rects, next);
    i = next;
  }
  laidOut_.scales = scales;
}

void UiSystem::Layout(Engine& engine) {
  const int width = engine.input().screenWidth;
  const int height = engine.input().screenHeight;
  if (LayoutComparable(width, height)) {
    LayoutChanged();
    for (const CanvasBasis& c : laidOut_.canvases)
      if (c.canvas->worldSpace) LayoutWorldCanvas(*c.canvas, width, height);
    return;
  }
  Prune();
  laidOut_.valid = true;
  laidOut_.shape = GameObject::ShapeChanges();
  laidOut_.scales = Transform::ScaleChanges();
  laidOut_.width = width;
  laidOut_.height = height;
  laidOut_.canvases.clear();
  laidOut_.rects.clear();
  const PixelRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
  for (const auto& ref : canvases_) {
    Canvas* canvas = ref.get();
    if (!canvas->IsRoot()) continue;
    laidOut_.canvases.push_back(CanvasBasis::Of(*canvas));
    GameObject& root = *canvas->gameObject();
    if (canvas->worldSpace) {
      LayoutWorldCanvas(*canvas, width, height);
      continue;
    }
    // The canvas itself always covers the screen, whatever its own rectangle says.
    if (RectTransform* rect = root.GetComponent<RectTransform>()) rect->screenRect_ = screen;
    const float scale = canvas->ScaleFactor(width, height);
    std::size_t next = laidOut_.rects.size();
    for (const auto& child : root.children()) LayoutNode(*child, screen, ScaleMap{}, scale, &laidOut_.rects, next);
  }
}

// Projects the canvas's rectangle through the main camera; with no camera, or with the canvas
// behind it, the canvas has an empty rectangle and shows nothing.
void UiSystem::LayoutWorldCanvas(Canvas& canvas, int width, int height) {
  GameObject& root = *canvas.gameObject();
  RectTransform* rect = root.GetComponent<RectTransform>();
  canvas.worldPixelScale_ = 0;
  PixelRect own{};
  const Camera* camera = Camera::main();
  if (rect && camera && width > 0 && height > 0 && rect->sizeDelta.x > 0) {
    const Transform& t = root.transform();
    const glm::vec3 scale = t.lossyScale() * canvas.worldUnitsPerUnit;
    const glm::vec3 right = t.rotation() * glm::vec3(rect->sizeDelta.x * scale.x * 0.5f, 0, 0);
    const glm::vec3 up = t.rotation() * glm::vec3(0, rect->sizeDelta.y * scale.y * 0.5f, 0);
    const glm::mat4 m = camera->ProjectionMatrix(float(width) / float(height)) * camera->ViewMatrix();
    glm::vec2 lo(0), hi(0);
    bool inFront = true;
    for (int corner = 0; corner < 4; ++corner) {
      const glm::vec3 world = t.position() + right * ((corner & 1) ? 1.0f : -1.0f) + up * ((corner & 2) ? 1.0f : -1.0f);
      const glm::vec4 clip = m * glm::vec4(world, 1);
      if (!(clip.w > 0)) inFront = false;
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      const glm::vec2 pixel((ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height);
      lo = corner == 0 ? pixel : glm::min(lo, pixel);
      hi = corner == 0 ? pixel : glm::max(hi, pixel);
    }
    if (inFront) {
      own = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
      canvas.worldPixelScale_ = own.width / rect->sizeDelta.x;
    }
  }
  if (rect) rect->screenRect_ = own;
  std::size_t unused = 0;
  for (const auto& child : root.children())
    LayoutNode(*child, own, ScaleMap{}, canvas.worldPixelScale_, nullptr, unused);
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (const auto& ref : canvases_)
    if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && c->IsRoot()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void UiSystem::ForEachInDrawOrder(const std::function<void(GameObject&)>& visit) const {
  for (Canvas* canvas : RootCanvases()) VisitActive(*canvas->gameObject(), visit);
}

GameObject* UiSystem::HitTest(glm::vec2 pixel) const {
  GameObject* top = nullptr;
  ForEachInDrawOrder([&](GameObject& o) {
    if (IsRaycastTarget(o) && o.GetComponent<RectTransform>()->Contains(pixel)) top = &o;
  });
  return top;
}

Button* UiSystem::ButtonAt(glm::vec2 pixel) const {
  for (GameObject* o = HitTest(pixel); o; o = o->parent())
    if (Button* b = o->GetComponent<Button>(); b && b->enabled()) return b;
  return nullptr;
}

// --- clicks ---------------------------------------------------------------------------------

bool UiSystem::CoveredUp(const Button& button) {
  const GameObject* cover = Engine::Current().ScreenCover();
  if (!cover) return false;
  for (const GameObject* o = button.gameObject(); o; o = o->parent())
    if (o == cover) return false;
  return true;
}

std::string UiSystem::TapBlocked(const Button& button, int screenWidth, int screenHeight) const {
  const RectTransform* rect = button.gameObject()->GetComponent<RectTransform>();
  if (!rect) return "off the screen";
  // The part of the rectangle on the screen, tried at its middle and then at points spread over
  // it, so that a control half under a pop-up is still reached where a finger could reach it.
  const PixelRect r = rect->screenRect();
  const float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
  const float x1 = std::min(r.x + r.width, float(screenWidth)), y1 = std::min(r.y + r.height, float(screenHeight));
  if (!(x1 > x0) || !(y1 > y0)) return "off the screen";
  const glm::vec2 middle((x0 + x1) / 2, (y0 + y1) / 2);
  if (ButtonAt(middle) == &button) return "";
  constexpr int kSpread = 5;
  for (int i = 0; i < kSpread; ++i)
    for (int j = 0; j < kSpread; ++j) {
      const glm::vec2 p(x0 + (x1 - x0) * (float(i) + 0.5f) / kSpread, y0 + (y1 - y0) * (float(j) + 0.5f) / kSpread);
      if (ButtonAt(p) == &button) return "";
    }
  const GameObject* over = HitTest(middle);
  return over ? "covered by " + over->name : "off the screen";
}

ClickRequest UiSystem::QueueClick(Button& button) {
  if (!button.gameObject()->activeInHierarchy() || !button.enabled()) return {false, "inactive"};
  if (!button.interactable || !CanvasGroup::AllowsInteraction(*button.gameObject()))
    return {false, "not interactable"};
  if (CoveredUp(button)) return {false, "covered by an advert"};
  // Laid out afresh: a scene swapped in, or a command since the last frame, may have moved things.
  Engine& engine = Engine::Current();
  Layout(engine);
  if (std::string why = TapBlocked(button, engine.input().screenWidth, engine.input().screenHeight); !why.empty())
    return {false, why};
  queued_.emplace_back(&button);
  return {true, ""};
}

ClickRequest UiSystem::QueueClick(GameObject* object) {
  if (!object) return {false, "no such object"};
  Button* button = object->GetComponent<Button>();
  if (!button) return {false, "not interactable"};
  return QueueClick(*button);
}

void UiSystem::DeliverQueuedClicks(Engine& engine) {
  std::vector<Ref<Button>> due;
  due.swap(queued_);
  for (const auto& ref : due) {
    Button* button = ref.get();
    if (!button) continue;  // removed since the click was asked for
    if (CoveredUp(*button)) {
      engine.log().Write("click on " + button->gameObject()->Path() + " dropped: covered by an advert");
      continue;
    }
    if (std::string why = TapBlocked(*button, engine.input().screenWidth, engine.input().screenHeight); !why.empty()) {
      engine.log().Write("click on " + button->gameObject()->Path() + " dropped: " + why);
      continue;
    }
    if (!button->Click())
      engine.log().Write("click on " + button->gameObject()->Path() + " dropped: no longer usable");
  }
}

void UiSystem::HandleTouches(Engine& engine) {
  // A handler may touch the input state; work on this frame's touches as they arrived.
  const std::vector<Touch> touches = engine.input().touches;
  for (const Touch& touch : touches) {
    auto it = presses_.find(touch.fingerId);
    switch (touch.phase) {
      case TouchPhase::Began: {
        Button* button = ButtonAt(touch.position);
        if (button && button->IsUsable())
          presses_[touch.fingerId] = Press{Ref<Button>(button), true};
        else if (it != presses_.end())
          presses_.erase(it);
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (it != presses_.end()) it->second.over = ButtonAt(touch.position) == it->second.button.get();
        break;
      case TouchPhase::Ended:
        if (it != presses_.end()) {
          Ref<Button> button = it->second.button;
          presses_.erase(it);
          if (button && ButtonAt(touch.position) == button.get()) button->Click();
        }
        break;
      case TouchPhase::Canceled:
        if (it != presses_.end()) presses_.erase(it);
        break;
    }
  }

  for (const auto& ref : shownPressed_)
    if (ref) ref->pressed = false;
  shownPressed_.clear();
  for (const auto& [finger, press] : presses_) {
    if (press.button && press.over) {
      press.button->pressed = true;
      shownPressed_.push_back(press.button);
    }
  }
}

// --- frame hooks ----------------------------------------------------------------------------

void UiSystem::BeforeUpdates(Engine& engine) {
  Layout(engine);
  DeliverQueuedClicks(engine);
  HandleTouches(engine);
}

void UiSystem::LateStep(Engine& engine) { Layout(engine); }

void UiSystem::SceneStarted(Engine& engine) { Layout(engine); }

void UiSystem::SceneSwapped(Engine&) {
  Prune();
  presses_.clear();
  for (const auto& ref : shownPressed_)
    if (ref) ref->pressed = false;
  shownPressed_.clear();
}

}  // namespace platform
