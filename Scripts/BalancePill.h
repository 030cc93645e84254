#pragma once
// The coin balance of the navigation bar on its pill: the number stays on one line and the pill
// fits it. The pill keeps its right end and grows leftwards as the number gets longer, up to its
// widest; past that the figures get smaller instead, so even the largest balance fits without
// reaching the screens' headings.
#include <cstddef>
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

class BalancePill : public platform::Component {
 public:
  // The interface font's figures (DejaVu Sans) are all alike, about 0.55 of the label's size
  // wide; a little more is allowed so that a number never breaks onto a second line.
  static constexpr float kFigureWidth = 0.56f;

  // The number, left-aligned from its rectangle's left edge, and the pill, pivoted on its right
  // edge.
  platform::Ref<platform::Text> label;
  platform::Ref<platform::RectTransform> pill;
  float fontSize = 58;    // of the number while it fits at that size
  float textStart = 100;  // from the pill's left edge to the number, just past the coin
  float endPadding = 35;  // after the number, clear of the pill's round end
  float minWidth = 290;   // a short balance keeps the pill as it always was
  float maxWidth = 360;   // short of the headings centred at the top of the menu screens

  void Update() override;

 private:
  std::size_t fitted_ = std::string::npos;  // length of the number the pill was fitted to
};
