#pragma once
// The game scene "SampleScene": the puzzle, the cameras, the controls and the pause menu.
#include "platform/Scene.h"
#include "scenes/LevelLibrary.h"

void BuildGameScene(platform::Scene& scene, const LevelSet& levels);
