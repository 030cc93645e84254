#pragma once
// The celebration's pieces over the game scene's cards: the sparks and the ring of the burst, the
// "+5" coin and the coin balance in the top corner it flies to (see Scripts/Celebration).
#include "platform/objects/GameObject.h"

class Celebration;

// Made on `canvas` after the cards, so that it lies over them.
Celebration* BuildCelebration(platform::GameObject* canvas);
