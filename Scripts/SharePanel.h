#pragma once
// The editor's way to send a level: its link shown, and passed on by the system (the phone's
// share sheet in the browser, the clipboard on the desktop) for the player to send to a friend,
// who opens the level with it in any browser.
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Text;
}

class SharePanel : public platform::Component {
 public:
  // A link longer than this is shown cut short (it is passed on whole).
  static constexpr std::size_t kShownLength = 160;

  platform::Ref<platform::Text> linkText, status;
  std::string link;

  void Show(const std::string& levelLink);
  void Send();
  void Close();
  bool IsOpen() const;
};
