#pragma once
// The shop scene "Shop": a shelf of three chests (silver, gold, diamond), the chest pop-up with
// its purchase control, and one opened-chest display per kind in which the won skin turns.
#include "platform/objects/Scene.h"

void BuildShopScene(platform::Scene& scene);

// Name of the empty rectangle in the shop's layout, below the shelf, that holds the control for
// watching an advert for coins.
inline constexpr const char* kShopAdvertSlot = "AdvertSlot";
