/*
 * Polls the switch's label each update; anything but exactly "3D" yields "3D".
 */
#include "Scripts/ViewKeyFace.h"

#include "platform/ui/Text.h"

using namespace platform;

void ViewKeyFace::Update() {
  if (!perspectiveDisplay || !face) return;
  const char* offer = perspectiveDisplay->text == "3D" ? "2D" : "3D";
  if (face->text != offer) face->text = offer;
}
