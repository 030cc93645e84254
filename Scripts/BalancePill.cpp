#include "Scripts/BalancePill.h"

#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

void BalancePill::Update() {
  // The number changes only with the balance; the fit is made again when its length does.
  if (!label || !pill || label->text.size() == fitted_) return;
  fitted_ = label->text.size();
  RectTransform* labelRect = label->gameObject()->GetComponent<RectTransform>();
  if (!labelRect) return;
  const float figures = float(std::max<std::size_t>(fitted_, 1));
  const float room = maxWidth - textStart - endPadding;
  label->fontSize = std::min(fontSize, room / (figures * kFigureWidth));
  const float width = figures * kFigureWidth * label->fontSize;
  labelRect->sizeDelta.x = width;
  pill->sizeDelta.x = std::clamp(textStart + width + endPadding, minWidth, maxWidth);
}
