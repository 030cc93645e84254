#include "Scripts/Chest.h"

#include "Scripts/NavigationScript.h"
#include "Scripts/ShopSystem.h"
#include "Scripts/SkinOwnership.h"
#include "platform/objects/Engine.h"

using namespace platform;

bool Chest::KindOf(int chestKind, Kind& out) {
  static constexpr Kind kKinds[] = {{30, 0, 6}, {50, 6, 9}, {100, 9, 11}};
  if (chestKind < 0 || chestKind >= 3) return false;
  out = kKinds[chestKind];
  return true;
}

void Chest::Start() {
  skinPreview.reset();
  for (auto& display : chestGO) display->SetActive(false);
}

void Chest::TakeOffShelf(int chestKind) {
  ShopSystem* shop = ShopSystem::shopSystem.get();
  if (!shop) return;
  shop->chests[chestKind]->SetActive(false);
  bool anyLeft = false;
  for (auto& chest : shop->chests) anyLeft = anyLeft || chest->activeSelf();
  if (!anyLeft) shop->textReplacement->SetActive(true);
}

void Chest::OpenChest() {
  Kind kind{0, 0, 0};
  // The pop-up only offers the three kinds; anything else has nothing to sell.
  if (!KindOf(chestIndex, kind)) return;
  // A tab pressed just before takes the player to another screen within 0.4 s: the purchase would
  // hide the bar there and the opened chest would never be seen. Nothing is bought.
  if (NavigationScript::navScript && NavigationScript::navScript->IsLeaving()) return;
  SettingsStore& store = Engine::Current().store();
  if (store.GetInt("balance") < kind.price) {
    Debug::Log("Insufficient Funds!");
    return;
  }
  // The shelf is stocked when the shop opens; a chest emptied since then is refused before it
  // costs anything, instead of searching its range for a skin that isn't there.
  if (ShopSystem::CheckSkinsAvailability(kind.min, kind.max) == 0) {
    TakeOffShelf(chestIndex);
    if (UIElement2) UIElement2->SetActive(false);
    return;
  }
  ShopSystem::CalculateBalance(-kind.price);
  if (NavigationScript::navScript) NavigationScript::navScript->UpdateNavBar(false);
  UIElement->SetActive(false);
  UIElement2->SetActive(false);
  GameObject& display = *chestGO[chestIndex];
  display.SetActive(true);

  const int skin = GetNewSkin(kind.min, kind.max);
  skinPreview = Instantiate(skinTemplates[skin]);
  GameObject& holder = *display.child(3);
  holder.transform().SetPosition({0, 0, 0});
  holder.transform().SetRotation(glm::quat(1, 0, 0, 0));
  skinPreview->SetParent(&holder, true);
  skinPreview->transform().SetLocalScale({1, 1, 1});
}

int Chest::GetNewSkin(int min, int max) {
  std::string avSkins = Engine::Current().store().GetString("avSkins");
  // The shop's test of the range asks the same question, so a skin is left to draw.
  int r = 0;
  do {
    r = Random::Global().Range(min, max);
  } while (SkinOwned(avSkins, r));
  // A short string is written back padded; characters past the eleventh are kept as they are.
  // Skin 0 is written owned, as it always is, whatever a damaged string said.
  if (static_cast<int>(avSkins.size()) < kSkinCount) avSkins.resize(kSkinCount, '0');
  avSkins[0] = '1';
  avSkins[static_cast<std::size_t>(r)] = '1';
  Engine::Current().store().SetString("avSkins", avSkins);
  return r;
}

void Chest::ReturnFromChestOpening() {
  if (skinPreview) Destroy(skinPreview.get());
  UIElement->SetActive(true);
  if (NavigationScript::navScript) NavigationScript::navScript->UpdateNavBar(true);
  if (chestIndex >= 0 && chestIndex < 3) chestGO[chestIndex]->SetActive(false);
}
