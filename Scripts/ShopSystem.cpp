/*
 * Awake registers the screen, Start fades the layout in and decides which chests to offer, and the
 * Back key leaves for the menu. The balance and the owned skins are kept in the store and read
 * from it at each use, so CalculateBalance can be static.
 */
#include "Scripts/ShopSystem.h"

#include <algorithm>
#include <string>

#include "Scripts/Balance.h"
#include "Scripts/NavigationScript.h"
#include "Scripts/SkinOwnership.h"
#include "platform/objects/Engine.h"
#include "platform/ui/CanvasGroup.h"

using namespace platform;

void ShopSystem::CalculateBalance(int balanceChange) {
  SettingsStore& store = Engine::Current().store();
  store.SetInt("balance", AddToBalance(store.GetInt("balance"), balanceChange));
  Debug::Log(std::to_string(store.GetInt("balance")));
  if (NavigationScript::navScript) NavigationScript::navScript->UpdateBalanceDisplay();
}

int ShopSystem::CheckSkinsAvailability(int min, int max) {
  const std::string avSkins = Engine::Current().store().GetString("avSkins");
  int result = 0;
  // A store shorter than the eleven skins (edited or damaged) reads as unowned past its end.
  for (int i = min; i < max; ++i)
    if (!SkinOwned(avSkins, i)) result = 1;
  return result;
}

void ShopSystem::Awake() { shopSystem = this; }

void ShopSystem::Start() {
  ShopLayout->alpha = 0;
  StartCoroutine(FadeShopLayout(0, 1));
  SettingsStore& store = Engine::Current().store();
  if (!store.HasKey("balance")) store.SetInt("balance", 0);
  // The ranges exclude their upper end, so the chests cover skins 0 to 5, 6 to 8, and 9 and 10.
  // Skin 0 always counts as owned, so the first chest really depends on skins 1 to 5.
  chests[0]->SetActive(CheckSkinsAvailability(0, 6) == 1);
  chests[1]->SetActive(CheckSkinsAvailability(6, 9) == 1);
  chests[2]->SetActive(CheckSkinsAvailability(9, 11) == 1);
  // Has to follow the three calls above, since it reads the active state they set.
  textReplacement->SetActive(!chests[0]->activeSelf() && !chests[1]->activeSelf() &&
                             !chests[2]->activeSelf());
}

void ShopSystem::Update() {
  if (Input::GetKey(Key::Back)) SceneManager::LoadScene("MMenu");
}

Routine ShopSystem::FadeShopLayout(float start, float end) {
  // Only the layout is kept: the navigation bar runs this fade while it replaces the shop scene.
  const Ref<CanvasGroup> layout = ShopLayout;
  float elapsed = 0;
  const float duration = 0.4f;
  while (elapsed < duration) {
    // The layout can go away during the wait, so it is checked again after each resume, before its
    // alpha is written.
    if (!layout) co_return;
    // For a fade from 0 to 1, 0.1 s of the 0.4 s gives an alpha of 0.25.
    layout->alpha = start + (end - start) * std::clamp(elapsed / duration, 0.0f, 1.0f);
    elapsed += Time::deltaTime();
    co_await WaitFrame();
  }
}
