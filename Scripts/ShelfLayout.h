#pragma once
// The shop's shelf: the chest cards that are offered stand one above the other at an even pitch,
// a third of the shelf each, the group centred on the shelf, so that a chest sold out leaves no
// hole among the others. Which cards are offered is the shop's business; this only places them.
#include <array>

#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Ref.h"

class ShelfLayout : public platform::Component {
 public:
  // The cards, top to bottom when all are offered.
  std::array<platform::Ref<platform::GameObject>, 3> cards;

  void Update() override;

  // Height of the middle of the `index`-th of `shown` cards, as a fraction of the shelf from its
  // foot.
  static float SlotHeight(int index, int shown);
};
