#pragma once
// The shop's offer of coins for watching an advert: a control named "_showAdButton" that offers
// 10 coins and plays the rewarded advert (RewardedAds). It stays dimmed until the advert has
// loaded, and after one advert until the shop is opened again; its words say which (AdvertOffer).
#include "platform/objects/GameObject.h"

// Adds the control, filling `slot` (an interface rectangle), and returns it.
platform::GameObject* AddRewardedAdControl(platform::GameObject* slot);
