#pragma once
// The interface's part in the frame: it lays out every canvas against the screen, turns taps
// into button clicks, and delivers the clicks that the automation protocol asks for.
//
// A tap clicks a button when the finger goes down and comes up over the same usable button. What
// is "over" a point is the topmost raycast target there (an image that is a raycast target, or a
// button's own rectangle) in drawing order; the tap goes to the first button on that object or
// above it. So a backdrop in front of the game's controls keeps taps from reaching them.
// Touches are never consumed: the game still sees every touch (a swipe may begin on a button).
//
// Runs in the step before the per-frame steps (layout, queued clicks, then this frame's touches)
// and again in the late step (layout), so that drawing sees the rectangles of this frame.
//
// The rectangles of the screen canvases are worked out again only when something they are made
// from has changed: the screen's size, a canvas's scaling, the shape of the tree below the
// canvases, or a rectangle's anchors, pivot, position, size or local scale (the safe area reaches
// the layout through the anchors of the frames fitted to it). Most frames change none of it, and
// a check of what the last layout was made from costs a fraction of the layout. Where only some
// rectangles changed (a hint's finger on its way, an arrow swaying) only they and what lies below
// them are laid out again, from the rectangle each was placed in last time. A canvas standing in
// the scene follows the camera, so it is laid out every time.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/objects/Engine.h"
#include "platform/objects/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace platform {

class RectTransform;

// Whether a click could be queued, and if not, why: "no such object", "inactive" or
// "not interactable".
struct ClickRequest {
  bool ok = false;
  std::string error;
};

class UiSystem : public EngineSystem {
 public:
  void Register(Canvas& canvas);

  // Clicks the button at the start of the next frame's per-frame steps, as a tap would. Refused
  // at once, with the reason, when the button could not take a tap now: "covered by an advert"
  // while one is up and the button is not part of it, and, as a finger would find it, "off the
  // screen" or "covered by NAME" when no point of its rectangle on the screen reaches it (a cover
  // over the game while it opens, a backdrop, a pop-up). If it becomes unusable or covered before
  // the click is delivered, nothing happens and the log says so.
  ClickRequest QueueClick(Button& button);
  // The same for an object: null is "no such object", an object without a button is
  // "not interactable".
  ClickRequest QueueClick(GameObject* object);

  // Works out the screen rectangle of every rectangle below every root canvas.
  void Layout(Engine& engine);
  // Root canvases that are active, in drawing order.
  std::vector<Canvas*> RootCanvases() const;
  // Every object active in the hierarchy below the root canvases, in drawing order (later ones
  // on top).
  void ForEachInDrawOrder(const std::function<void(GameObject&)>& visit) const;
  // The topmost raycast target under the pixel, or null.
  GameObject* HitTest(glm::vec2 pixel) const;
  // The button that a tap at the pixel would reach (usable or not), or null.
  Button* ButtonAt(glm::vec2 pixel) const;
  // Empty when a tap somewhere on the button's laid-out rectangle, within the screen, would reach
  // it; else why not: "off the screen", or "covered by NAME" after what lies over its middle.
  std::string TapBlocked(const Button& button, int screenWidth, int screenHeight) const;

  // Told of every press a button takes (a tap or a queued click that reaches a usable button),
  // before the button's own handlers run: the game plays its click there.
  void SetPressObserver(std::function<void(Button&)> observer) { pressObserver_ = std::move(observer); }
  void Pressed(Button& button) {
    if (pressObserver_) pressObserver_(button);
  }

  void BeforeUpdates(Engine& engine) override;
  void LateStep(Engine& engine) override;
  void SceneSwapped(Engine& engine) override;
  // Lays out the scene swapped in, as its start-ups left it.
  void SceneStarted(Engine& engine) override;

 private:
  struct Press {
    Ref<Button> button;
    bool over = false;
  };
  // The screen mapping that the local scales of the rectangles above a node make:
  // p -> k * p + o.
  struct ScaleMap {
    glm::vec2 k{1, 1};
    glm::vec2 o{0, 0};
    glm::vec2 operator()(glm::vec2 p) const { return k * p + o; }
  };
  // What one rectangle, or one canvas's scaling, was laid out from: its values as they were,
  // compared bit for bit, so that even a zero turned negative, which could show in a rectangle,
  // counts as a change.
  // It notes as well what the rectangle was placed in (its parent's rectangle, the scales above it
  // and the canvas's scale) and where the notes of what lies below it end, so that it can be laid
  // out again on its own.
  struct RectBasis {
    RectTransform* rect = nullptr;
    const Transform* transform = nullptr;  // the rectangle's object's, for its local scale
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
    PixelRect parent{};
    ScaleMap above{};
    float canvasScale = 0;
    std::size_t end = 0;  // one past the last note of the rectangles below it
    static RectBasis Of(RectTransform& rect, const PixelRect& parent, const ScaleMap& above, float canvasScale);
    // With `scaleHeld` the local scale is known to be the one noted and is not read.
    bool Holds(bool scaleHeld) const;
  };
  struct CanvasBasis {
    Canvas* canvas = nullptr;
    glm::vec2 referenceResolution;
    float matchWidthOrHeight = 0;
    bool worldSpace = false;
    static CanvasBasis Of(Canvas& canvas);
    bool Holds() const;
  };
  // What the last layout of the screen canvases was made from.
  struct LayoutBasis {
    bool valid = false;
    std::uint64_t shape = 0;
    // `Transform::ScaleChanges()` when every note last held or was made anew: while it stays the
    // same, every local scale noted is still the rectangle's own (most frames change none, and
    // reading them is half the cost of the check).
    std::uint64_t scales = 0;
    int width = 0, height = 0;
    std::vector<CanvasBasis> canvases;
    std::vector<RectBasis> rects;
  };
  // The last layout of the screen canvases was made for a screen of this size, the same canvases
  // and the same tree: its notes can be checked one rectangle at a time.
  bool LayoutComparable(int width, int height) const;
  // Lays out again the rectangles whose notes no longer hold, each with what lies below it.
  void LayoutChanged();
  // `next` is the index of the note the next rectangle laid out writes in `basis`.
  void LayoutNode(GameObject& object, const PixelRect& parent, const ScaleMap& above, float scale,
                  std::vector<RectBasis>* basis, std::size_t& next);
  void LayoutWorldCanvas(Canvas& canvas, int width, int height);
  // Something covers the screen and the button is not part of it: a tap could not reach it.
  static bool CoveredUp(const Button& button);
  void DeliverQueuedClicks(Engine& engine);
  void HandleTouches(Engine& engine);
  void Prune();

  std::vector<Ref<Canvas>> canvases_;
  LayoutBasis laidOut_;
  std::vector<Ref<Button>> queued_;
  std::map<int, Press> presses_;  // by finger
  std::vector<Ref<Button>> shownPressed_;
  std::function<void(Button&)> pressObserver_;
};

}  // namespace platform
