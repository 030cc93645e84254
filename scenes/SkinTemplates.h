#pragma once
// The eleven cube skins, as object templates "Skin0" to "Skin10", indexed like the "avSkins"
// string: six common ones (0-5), three rare (6-8) and two epic (9, 10).
//
// Every skin keeps some of its surface in the player cube's own material, so that in the game it
// still takes the cube's changing colour and the white flash of every roll. Every part stays
// inside the cube's cell, so a skin rolls, climbs and stretches exactly like the plain cube.
#include <array>
#include <memory>
#include <string>

#include "platform/objects/Template.h"
#include "platform/render/Material.h"

constexpr int kSkinCount = 11;
using SkinSet = std::array<platform::TemplateRef, kSkinCount>;

enum class SkinRarity { Common, Rare, Epic };

SkinRarity RarityOf(int skin);
// The skin's name as the skins screen shows it ("Classic", "Racer", ...).
std::string SkinTitle(int skin);
// "Common Skin", "Rare Skin" or "Epic Skin".
std::string RarityText(SkinRarity rarity);

// The skins as worn, their body in `body` (the player cube's material).
SkinSet MakeSkinTemplates(const std::shared_ptr<platform::Material>& body);

// The same skins on show: each copy turns slowly on a turntable of its rarity's colour, a little
// larger than life.
constexpr float kShowcaseScale = 1.12f;
SkinSet MakeShowcaseTemplates(const SkinSet& skins);
