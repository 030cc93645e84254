#pragma once
// Every control of the game clicks when it is pressed. The interface system outlives the scenes,
// so each scene installs the click as it is built, whichever scene a run opens first.
void UseControlClicks();
