#pragma once
// What tools see of the game through the automation protocol's `state`: the game scene's
// shared state, and the level selection while the menu is shown.
void RegisterGameState();
