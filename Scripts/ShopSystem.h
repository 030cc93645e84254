#pragma once
// The shop screen's controller: offers one chest per kind that still has an unowned skin to
// give, fades the layout in, and owns the one operation through which the shop and the adverts
// change the coin balance.
#include <array>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class CanvasGroup;
}

class ShopSystem : public platform::Component {
 public:
  platform::Ref<platform::CanvasGroup> ShopLayout;
  std::array<platform::Ref<platform::GameObject>, 3> chests;  // silver, gold, diamond
  platform::Ref<platform::GameObject> textReplacement;        // shown when no chest is offered

  // The current shop screen; reads as none once that screen is gone (it is never cleared by hand).
  static inline platform::Ref<ShopSystem> shopSystem;
  static void ResetStatics() { shopSystem.reset(); }

  // Adds a signed change to the saved balance (saturating at the 32-bit limits), logs the new
  // balance and refreshes the navigation bar's display when there is a bar. Needs no shop screen.
  static void CalculateBalance(int balanceChange);
  // 1 when any skin index in [min, max) is unowned, else 0.
  static int CheckSkinsAvailability(int min, int max);

  void Awake() override;
  void Start() override;
  void Update() override;

  // Fades the shop's layout from `start` to `end` over 0.4 s. Safe to run on another object's
  // runner: once the shop screen is gone the fade stops without touching it.
  platform::Routine FadeShopLayout(float start, float end);
};
