#include "Scripts/CoachLayout.h"

#include <algorithm>

using platform::PixelRect;

namespace {

constexpr float kBubbleHeight = 120;  // one line; each further line adds
constexpr float kLineHeight = 58;
constexpr float kLetterWidth = 27;  // of the line's 46-unit letters, on average
constexpr float kPadding = 110;
constexpr float kMinWidth = 360, kMaxWidth = 940;

float Top(const PixelRect& r) { return r.y + r.height; }

}  // namespace

glm::vec2 BubbleSize(const std::string& text) {
  std::size_t longest = 0, lines = 0;
  for (std::size_t from = 0; from <= text.size(); ++lines) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    longest = std::max(longest, end - from);
    from = end + 1;
  }
  const float width = std::clamp(float(longest) * kLetterWidth + kPadding, kMinWidth, kMaxWidth);
  return {width, kBubbleHeight + float(std::max<std::size_t>(lines, 1) - 1) * kLineHeight};
}

HintLayout LayOutHint(const HintAim& aim, glm::vec2 size, const HintRoom& room) {
  const float top = Top(room.safe) - room.top;
  const float bottom = room.safe.y + room.bottom;
  const float tip = aim.pointer ? room.tip : 0.0f;
  const PixelRect& target = aim.target;
  HintLayout out;

  // Which side of `around` the bubble takes, and where its middle then is; none when neither fits.
  auto side = [&](const PixelRect& around, float reach, bool preferBelow) -> std::optional<float> {
    const float aboveFrom = Top(around) + room.gap + reach;
    const float belowTo = around.y - room.gap - reach;
    const bool fitsAbove = aboveFrom + size.y <= top;
    const bool fitsBelow = belowTo - size.y >= bottom;
    if (preferBelow ? fitsBelow : !fitsAbove && fitsBelow) return belowTo - size.y / 2;
    if (fitsAbove) return aboveFrom + size.y / 2;
    return std::nullopt;
  };

  std::optional<float> y = aim.clear ? side(*aim.clear, 0, true) : std::nullopt;
  if (y) {
    // Off the level: the tip stands over the target on its own, unless it would leave the top.
    out.tipDown = Top(target) + room.gap + tip <= top;
  } else {
    y = side(target, tip, aim.below);
    // Neither side fits: over the target all the same.
    if (!y) y = Top(target) + room.gap + tip + size.y / 2;
    out.tipDown = *y > target.y + target.height / 2;
  }
  out.bubble.y = *y;
  out.tip.x = target.x + target.width / 2;
  out.tip.y = out.tipDown ? Top(target) + room.gap + tip / 2 : target.y - room.gap - tip / 2;

  const float left = room.safe.x + room.edge + size.x / 2;
  const float right = room.safe.x + room.safe.width - room.edge - size.x / 2;
  out.bubble.x = left <= right ? std::clamp(out.tip.x, left, right) : room.safe.x + room.safe.width / 2;
  return out;
}
