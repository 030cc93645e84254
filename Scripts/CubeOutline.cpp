/*
 * Each frame the ghost's fill takes the cube's colour but keeps its own alpha.
 */
#include "Scripts/CubeOutline.h"

using namespace platform;

void CubeOutline::Update() {
  if (!cubeMat || !outlineMat) return;
  Color fill = cubeMat->color;
  fill.a = kFillAlpha;
  outlineMat->SetColor("_ColorHigh", fill);
}
