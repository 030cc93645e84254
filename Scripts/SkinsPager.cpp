/*
 * Rebuilds the dots each frame from the position and range that the skins screen keeps.
 */
#include "Scripts/SkinsPager.h"

#include "Scripts/SkinsManagement.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/Text.h"

using namespace platform;

std::string SkinsPager::Dots(int current, int count) {
  std::string row;
  for (int i = 0; i < count; ++i) {
    if (i > 0) row += "  ";
    row += i == current ? "\u25CF" : "\u25CB";
  }
  return row;
}

void SkinsPager::Update() {
  SkinsManagement* screen = SkinsManagement::instance.get();
  if (!dots || !screen) return;
  // maxPos is the last position counted from 0, so three owned skins give 2 here and three dots.
  const int count = screen->maxPos + 1;
  dots->text = count > 1 ? Dots(screen->currentPos, count) : "";
}
