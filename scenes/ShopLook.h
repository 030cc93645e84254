#pragma once
// The look shared by the shop and the skins screen: colours and the coin price tag.
#include <glm/glm.hpp>
#include <string>

#include "platform/services/Color.h"

namespace platform {
class GameObject;
class Scene;
class Text;
}  // namespace platform

namespace shoplook {

inline const platform::Color kBackground{0.14f, 0.12f, 0.28f, 1};
inline const platform::Color kWhite{1, 1, 1, 1};
inline const platform::Color kSoftWhite{1, 1, 1, 0.72f};
inline const platform::Color kInk{0.10f, 0.09f, 0.16f, 1};
inline const platform::Color kCard{1, 1, 1, 0.09f};
inline const platform::Color kPill{0, 0, 0, 0.28f};
inline const platform::Color kPanel{0.23f, 0.20f, 0.42f, 1};
inline const platform::Color kBackdrop{0.03f, 0.02f, 0.08f, 0.74f};
inline const platform::Color kGo{0.33f, 0.86f, 0.50f, 1};
inline const platform::Color kShortOfCoins{0.36f, 0.34f, 0.50f, 1};  // a purchase the coins can't pay
inline const platform::Color kGoldText{1.0f, 0.84f, 0.36f, 1};
inline const platform::Color kCoin{1.0f, 0.80f, 0.24f, 1};
// Rarity colours: common, rare, epic.
inline const platform::Color kCommon{0.80f, 0.86f, 0.96f, 1};
inline const platform::Color kRare{0.38f, 0.66f, 1.0f, 1};
inline const platform::Color kEpic{0.86f, 0.52f, 1.0f, 1};

platform::Color WithAlpha(platform::Color c, float alpha);
platform::Color Mix(platform::Color a, platform::Color b, float t);

// A coin and an amount side by side, centred in `row`; returns the amount's label, an object
// named `labelName`.
platform::Text* PriceTag(platform::GameObject* row, const std::string& amount, float fontSize,
                         const std::string& labelName = "Amount");

// The main camera, in the background colour, at `position` looking along +Z tipped down by
// `pitch` degrees; and the sun, turned by `euler` degrees, with soft shadows. Returns the camera's
// object.
platform::GameObject* ShowcaseCameraAndLight(platform::Scene& scene, glm::vec3 position, float pitch,
                                             float fieldOfView, glm::vec3 euler, float shadowStrength);

}  // namespace shoplook
