#pragma once
// Which skins the saved "avSkins" string owns: character i stands for skin i, and "0" means not
// owned (any other character counts as owned, as the game only ever writes "0" and "1"). Skin 0,
// the plain cube, is owned whatever the store says: a damaged string ("", all "0", an integer
// under the key) still leaves the skins screen a skin to stand on, and no chest grants it again.
// The shop's shelf, the chests' draw and the skins screen all ask here, so they always agree.
#include <string>

inline bool SkinOwned(const std::string& avSkins, int skin) {
  if (skin == 0) return true;
  return skin > 0 && skin < static_cast<int>(avSkins.size()) &&
         avSkins[static_cast<std::size_t>(skin)] != '0';
}
