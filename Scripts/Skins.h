#pragma once
// Dresses the player cube in the skin the player chose on the skins screen.
#include <array>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Template.h"

class Skins : public platform::Component {
 public:
  static constexpr int kSkinCount = 11;

  std::array<platform::TemplateRef, kSkinCount> skins;
  int skinIndex = 0;
  platform::Ref<platform::GameObject> worn;  // the copy of the skin the cube wears

  void Start() override;
};
