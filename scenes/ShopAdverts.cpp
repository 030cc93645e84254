#include "scenes/ShopAdverts.h"

#include "Scripts/AdvertOffer.h"
#include "Scripts/RewardedAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopLook.h"

using namespace platform;

GameObject* AddRewardedAdControl(GameObject* slot) {
  GameObject* control = kit::MakeFill(slot, "_showAdButton");
  kit::AddImage(control, shoplook::kPanel, "rounded");
  auto* button = control->AddComponent<Button>();
  button->interactable = false;  // until the advert has loaded

  Text* offer = kit::AddText(kit::MakeRect(control, "Offer", {0, 0.5f}, {360, 0}, {600, 120}),
                             "Watch an advert", 56, shoplook::kWhite);
  offer->alignment = TextAnchor::MiddleLeft;
  // The reward on the right: a coin and "+10".
  GameObject* reward = kit::MakeRect(control, "Reward", {1, 0.5f}, {-170, 0}, {260, 120});
  shoplook::PriceTag(reward, "+" + std::to_string(RewardedAds::kReward), 60);

  auto* ads = control->AddComponent<RewardedAds>();
  ads->_showAdButton = button;
  // Says when the next advert comes once this one is watched, or why there is none.
  auto* words = control->AddComponent<AdvertOffer>();
  words->ads = ads;
  words->label = offer;
  return control;
}
