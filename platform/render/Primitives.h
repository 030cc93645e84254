#pragma once
// Ready-made objects.
#include <string>

namespace platform {

class GameObject;

// The unit cube: a cube renderer with a material of its own (white, "lit") and a solid unit
// box, in the active scene (or under `parent`) of the running engine.
GameObject* CreatePrimitiveCube(const std::string& name = "Cube", GameObject* parent = nullptr);

}  // namespace platform
