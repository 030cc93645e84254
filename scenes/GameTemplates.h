#pragma once
// Object templates of the game scene: the level templates built from level files, the player
// cube, the rotator marker and the floating rotator (which the undo brings back once taken).
#include "platform/objects/Template.h"
#include "scenes/GameLook.h"
#include "scenes/LevelFile.h"

platform::TemplateRef MakeRotatorMarkerTemplate(const GameLook& look);
platform::TemplateRef MakeLevelTemplate(const LevelFile& level, int index, const GameLook& look,
                                        const platform::TemplateRef& marker);
platform::TemplateRef MakePlayerTemplate(const GameLook& look);
platform::TemplateRef MakePickupTemplate(const GameLook& look);
