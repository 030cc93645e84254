#pragma once
// GLSL ES 3.00 sources of the scene, backdrop, shadow and interface shaders.
#include <string>

namespace platform::gles::shaders {

// Surface looks, one shader program each, chosen per batch from the material's shader kind.
// Each program is the scene shader compiled for its kind alone (`SceneSource`), so a pixel runs
// only its own kind's lines: a software renderer runs every branch of a shader whatever it takes.
enum SurfaceKind : int {
  kLit = 0,       // "lit", "player": the main colour, shaded
  kGradient = 1,  // "block": the block / fog height gradient with side tints
  kUnlit = 2,     // "unlit": the main colour as it is
  kHollow = 3,    // "hollow": translucent gradient faces with solid edges
  kCloud = 4,     // "cloud": soft rounded puffs inside the box, lighter than the sky
  kOutline = 5,   // "outline": the box's edges over a faint fill, drawn where something hides it
  kBeacon = 6,    // "beacon": a ring that pulses out from the mark's centre, facing the camera
  kSurfaceKindCount = 7,
};

// `kSceneVertex` or `kSceneFragment` made ready to compile for one kind.
std::string SceneSource(const char* source, SurfaceKind kind);

// Interface quads.
enum UiMode : int {
  kUiPlain = 0,    // a plain rectangle
  kUiRounded = 1,  // a rectangle with rounded corners (a circle when the radius is half the side)
  kUiText = 2,     // a glyph from the distance-field atlas
  kUiIcon = 3,     // one of the control icons below, drawn from its outline maths
  kUiPicture = 4,  // one of the coloured pictures below, tinted by the image's colour
};

// The control pictures the game's buttons name, drawn as shapes in the image's colour.
enum UiIcon : int {
  kIconPause = 1,
  kIconAxis = 2,      // turn the camera round the level: an arrow circling a cube
  kIconView = 3,      // switch 3D / flat: a frame that holds the "3D" / "2D" label
  kIconRotator = 4,   // place a rotator: a cell with its four neighbours
  kIconForklift = 5,  // lift: an arrow up from the ground
  kIconSound = 6,     // a speaker
  kIconStrike = 7,    // a bar across (sound off)
  kIconStar = 8,      // rate the game
  // The navigation bar's tabs: an outline at rest, filled when focused.
  kIconHome = 9,
  kIconHomeAlt = 10,
  kIconShop = 11,      // a shopping bag
  kIconShopAlt = 12,
  kIconSkins = 13,     // a cube, as the skins dress the cube
  kIconSkinsAlt = 14,
  kIconCoin = 15,      // a coin with an engraved rim
  // The first-time hints: a hand showing a stroke (its outline, then its inside over it), and the
  // tip that points at what a hint names.
  kIconFinger = 22,
  kIconFingerFill = 23,
  kIconPointerDown = 24,
  kIconPointerUp = 25,
  kIconPointerDownFill = 26,  // the tips' insides, drawn over them in another colour
  kIconPointerUpFill = 27,
};

// The shop's chest pictures, in their own colours: silver, gold and diamond, closed and open.
enum UiPicture : int {
  kPictureChestSilver = 16,
  kPictureChestGold = 17,
  kPictureChestDiamond = 18,
  kPictureChestSilverOpen = 19,
  kPictureChestGoldOpen = 20,
  kPictureChestDiamondOpen = 21,
};

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kBackdropVertex;  // the backdrop: a colour running up the screen
extern const char* const kBackdropFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;       // plain and rounded rectangles, glyphs
extern const char* const kUiShapeFragment;  // icons and pictures

// The number of icon and picture numbers: each is below it.
constexpr int kShapeCount = 28;
// `kUiShapeFragment` made ready to compile for one icon or picture (its number above) alone: its
// program draws nothing else, and a pixel of it runs none of the other shapes' maths.
std::string ShapeSource(int shape);

}  // namespace platform::gles::shaders
