#pragma once
// The materials of the game scene and its templates. The player's material is shared with the
// menu (the menu hands its background colour to it when play starts).
#include <memory>

#include "platform/render/Material.h"

// The finish's mark: a colour no cube, palette entry or skin comes near.
extern const platform::Color kFinishBeaconColor;

struct GameLook {
  std::shared_ptr<platform::Material> block;       // plain blocks: gradient and side tints
  std::shared_ptr<platform::Material> hollow;      // see-through in a projection
  std::shared_ptr<platform::Material> finish;
  std::shared_ptr<platform::Material> rotator;     // blocks bearing a rotator
  std::shared_ptr<platform::Material> marker;      // the rotator marker on such blocks
  std::shared_ptr<platform::Material> collectible; // floating rotators
  std::shared_ptr<platform::Material> flash;       // the placement flash
  std::shared_ptr<platform::Material> player;
  std::shared_ptr<platform::Material> cloud;       // soft and see-through
  std::shared_ptr<platform::Material> outline;     // the cube's ghost where blocks hide it
  std::shared_ptr<platform::Material> beacon;      // the finish's ring, over everything
  std::shared_ptr<platform::Material> background;  // the sky behind the level, a gentle gradient

  static GameLook Make();
  // The player cube's material, one for the whole run of the app.
  static std::shared_ptr<platform::Material> PlayerMaterial();
  static void ResetShared();
};
