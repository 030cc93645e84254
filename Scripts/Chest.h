#pragma once
// Buying a chest: pays its price, draws a skin the player does not own yet from the chest's
// range, saves it as owned at once, and shows it in the chest's opened display until the player
// goes back to the shop.
#include <array>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Template.h"

class Chest : public platform::Component {
 public:
  static constexpr int kSkinCount = 11;

  // The opened-chest displays, one per chest kind; child 3 of each holds the won skin.
  std::array<platform::Ref<platform::GameObject>, 3> chestGO;
  std::array<platform::TemplateRef, kSkinCount> skinTemplates;
  platform::Ref<platform::GameObject> skinPreview;  // the won skin on show; none before the first
  platform::Ref<platform::GameObject> UIElement;    // hidden while a chest is open, shown after
  platform::Ref<platform::GameObject> UIElement2;   // hidden while a chest is open, and stays so

  static inline int chestIndex = 0;  // the chest kind last chosen in the pop-up
  static void ResetStatics() { chestIndex = 0; }

  // Price and skin range [min, max) of a chest kind; false for a kind the shop doesn't sell.
  struct Kind {
    int price;
    int min;
    int max;
  };
  static bool KindOf(int chestKind, Kind& out);

  void Start() override;

  void OpenChest();
  void ReturnFromChestOpening();
  int GetNewSkin(int min, int max);

 private:
  // The chest of kind `chestKind` has nothing left to give: take it off the shelf.
  static void TakeOffShelf(int chestKind);
};
