/*
 * Scales the turn by the frame's time, so its speed doesn't follow the frame rate.
 */
#include "Scripts/SkinPreview.h"

#include "platform/objects/Engine.h"

using namespace platform;

void SkinPreview::Update() { transform().Rotate({0, 30 * Time::deltaTime(), 0}); }
