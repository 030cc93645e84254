#pragma once
// The menu scene "MMenu". For now a plain start screen: the title and a play control that opens
// the highest unlocked level.
#include "platform/Scene.h"

void BuildMenuScene(platform::Scene& scene);
