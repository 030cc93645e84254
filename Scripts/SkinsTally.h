#pragma once
// The skins screen says how much of the collection is owned (in its subheading, with the swipe
// that browses it), and where the rest comes from: the chests in the shop. Read once, as the
// screen opens; nothing on it changes what is owned.
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Text;
}

class SkinsTally : public platform::Component {
 public:
  platform::Ref<platform::Text> count, note;

  void Start() override;

  // Of the eleven skins, as the saved "avSkins" owns them (skin 0 always).
  static int OwnedSkins(const std::string& avSkins);
  static std::string CountLine(int owned);
  static std::string NoteLine(int owned);
};
