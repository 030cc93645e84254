#pragma once
// The game scene "SampleScene": the puzzle, the cameras, the controls and the pause menu.
#include "platform/objects/Scene.h"
#include "scenes/LevelLibrary.h"

// `opened`: a level opened from a share code, played instead of the 30 (ColDetector::openedLevel).
void BuildGameScene(platform::Scene& scene, const LevelSet& levels, const LevelFile* opened = nullptr);
