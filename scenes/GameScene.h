#pragma once
// The game scene "SampleScene": the puzzle, the cameras, the controls and the pause menu.
#include "platform/objects/Scene.h"
#include "scenes/LevelLibrary.h"
#include "scenes/OpenedLevelControls.h"

// `opened`: a level opened from a share code or tried from the editor, played instead of the 30
// (ColDetector::openedLevel); `links`: its way to the editor.
void BuildGameScene(platform::Scene& scene, const LevelSet& levels, const LevelFile* opened = nullptr,
                    const OpenedLevelLinks& links = {});
