#pragma once
// The skins scene "Skins": the owned skins side by side on a long stage, each turning on its
// turntable under a floating label with its select control; swipes move from skin to skin.
#include "platform/objects/Scene.h"

void BuildSkinsScene(platform::Scene& scene);
