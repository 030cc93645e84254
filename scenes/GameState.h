#pragma once
// What tools see of the game scene through the automation protocol's `state`.
void RegisterGameState();
