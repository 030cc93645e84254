#include "Scripts/ShelfLayout.h"

#include "platform/ui/RectTransform.h"

using namespace platform;

float ShelfLayout::SlotHeight(int index, int shown) {
  return 0.5f + (static_cast<float>(shown - 1) / 2 - static_cast<float>(index)) / 3;
}

void ShelfLayout::Update() {
  // Every frame, since the shop decides what it offers in its own start, in no fixed order with
  // this component's.
  int shown = 0;
  for (const auto& card : cards)
    if (card && card->activeSelf()) ++shown;
  int index = 0;
  for (const auto& card : cards) {
    if (!card || !card->activeSelf()) continue;
    if (auto* rect = card->GetComponent<RectTransform>()) {
      const float height = SlotHeight(index, shown);
      rect->anchorMin.y = height;
      rect->anchorMax.y = height;
    }
    ++index;
  }
}
