/*
 * Polls the screen and the store each frame but changes the interface only when one of them has
 * changed. Dismiss remembers the text put away, and Update compares later notices with it.
 */
#include "Scripts/SaveNotice.h"

#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

void SaveNotice::Update() {
  if (frame) {
    const PixelRect area = Screen::safeArea();
    const int width = Screen::width();
    const int height = Screen::height();
    // The stored sizes start at -1, so the first frame with a real screen size always sets the
    // anchors. A zero size is skipped because the anchors divide by it.
    if (width > 0 && height > 0 &&
        (width != screenWidth_ || height != screenHeight_ || area.x != safeArea_.x || area.y != safeArea_.y ||
         area.width != safeArea_.width || area.height != safeArea_.height)) {
      screenWidth_ = width;
      screenHeight_ = height;
      safeArea_ = area;
      frame->anchorMin = {area.x / float(width), area.y / float(height)};
      frame->anchorMax = {(area.x + area.width) / float(width), (area.y + area.height) / float(height)};
    }
  }
  std::string notice = Engine::Current().store().Notice();
  if (notice == shown_) return;
  shown_ = std::move(notice);
  if (message) message->text = shown_;
  if (card) card->SetActive(!shown_.empty() && shown_ != dismissed_);
}

void SaveNotice::Dismiss() {
  dismissed_ = shown_;
  if (card) card->SetActive(false);
}
