#pragma once
// The shop's chest pop-up: what the tapped chest is, what it gives and what it costs. Records the
// chest kind that the purchase control will buy.
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class PopUpScript : public platform::Component {
 public:
  platform::Ref<platform::Text> title, possibilities, price;
  platform::Ref<platform::Image> Box;  // shows the chest's picture
  std::string chest1, chest2, chest3;  // pictures of the silver, gold and diamond chests

  void Start() override;

  void OpenPopUp(int id);
  void ClosePopUp();
};
