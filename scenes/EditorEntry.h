#pragma once
// The way into the editor from the menu: a small control in the menu's top corner, apart from
// the level selection and the bar, that fades the menu out as the bar's tabs do and opens
// "Editor".
namespace platform {
class GameObject;
}

// Adds the control "OpenEditor" to the menu's safe-area frame.
void AddEditorEntry(platform::GameObject* menuFrame);
