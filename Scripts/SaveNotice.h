#pragma once
// Tells the player when their progress is not being kept, and why: a card under the screen's
// heading with the store's notice ("Progress is not being kept: the disk is full."), shown on
// every screen for as long as it holds and gone as soon as saving works again. The player may
// put it away; a new reason brings it back.
//
// It lives in the scene that survives loads, so its frame follows the screen's safe area itself
// (the safe area of a page can change after the first scene was built).
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/services/Input.h"

namespace platform {
class GameObject;
class RectTransform;
class Text;
}  // namespace platform

class SaveNotice : public platform::Component {
 public:
  platform::Ref<platform::RectTransform> frame;  // the safe area's frame over the card
  platform::Ref<platform::GameObject> card;      // "SaveNotice", shown while there is a notice
  platform::Ref<platform::Text> message;         // the notice's words

  void Update() override;
  // The card's close control: hidden until the notice says something else.
  void Dismiss();

 private:
  std::string shown_;
  std::string dismissed_;
  platform::PixelRect safeArea_{-1, -1, -1, -1};
  int screenWidth_ = -1;
  int screenHeight_ = -1;
};
