/*
 * Puts together the balance pill: background, coin, and number with its counter. The two
 * components that run it afterwards are wired here, and the caller gets the three objects it may
 * want to move, fade or fill.
 */
#include "scenes/CoinPill.h"

#include "Scripts/BalancePill.h"
#include "Scripts/CoinCounter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"

using namespace platform;

CoinPill MakeCoinPill(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                      const std::string& amountName) {
  CoinPill made;
  made.pill = kit::MakeRect(parent, name, anchor, position, {290, 110});
  auto* pillRect = made.pill->GetComponent<RectTransform>();
  // The caller's position is therefore where the right end sits; a change of width moves the left
  // end.
  pillRect->pivot = {1, 0.5f};
  kit::AddImage(made.pill, Color{0.10f, 0.11f, 0.12f, 0.55f}, "circle");
  made.coin = kit::MakeRect(made.pill, "Coin", {0, 0.5f}, {58, 0}, {76, 76});
  kit::AddImage(made.coin, kCoinColor, "coin")->raycastTarget = false;
  // Added before the number is made, because the number's place and font size are read from it.
  auto* fit = made.pill->AddComponent<BalancePill>();
  GameObject* amount = kit::MakeRect(made.pill, amountName, {0, 0.5f}, {fit->textStart, 0}, {170, 90});
  amount->GetComponent<RectTransform>()->pivot = {0, 0.5f};
  made.amount = kit::AddText(amount, "0", fit->fontSize, Color{1, 1, 1, 1});
  made.amount->alignment = TextAnchor::MiddleLeft;
  // A long balance is set smaller inside the pill rather than broken over two lines.
  made.amount->shrinkToFit = true;
  amount->AddComponent<CoinCounter>();
  fit->label = made.amount;
  fit->pill = pillRect;
  return made;
}
