#pragma once
// The editor's overlays: the list of the player's levels with its delete question, and the
// keyboard that names a level. Built inactive, over the editor's controls.
namespace platform {
class GameObject;
}
class MyLevelsPanel;
class NameKeyboard;
class SharePanel;

NameKeyboard* BuildNameKeyboard(platform::GameObject* canvas);
// The list's controls are bound to the panel it returns; its scene values are the caller's.
MyLevelsPanel* BuildLevelsPanel(platform::GameObject* canvas);
SharePanel* BuildSharePanel(platform::GameObject* canvas);
