#pragma once
// The coin balance as the player sees it wherever coins are shown: a dark pill with the coin at
// its left end and the number after it, which fits itself to the number (BalancePill) and counts
// up to a gain (CoinCounter). The pill is pivoted on its right end.
#include <glm/glm.hpp>
#include <string>

#include "platform/objects/GameObject.h"
#include "platform/services/Color.h"

namespace platform {
class Text;
}  // namespace platform

inline const platform::Color kCoinColor{1.0f, 0.79f, 0.24f, 1};

struct CoinPill {
  platform::GameObject* pill = nullptr;
  platform::GameObject* coin = nullptr;
  platform::Text* amount = nullptr;  // on an object named `amountName`
};
CoinPill MakeCoinPill(platform::GameObject* parent, const std::string& name, glm::vec2 anchor,
                      glm::vec2 position, const std::string& amountName);
