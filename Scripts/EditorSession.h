#pragma once
// The editor's work in hand, kept while the player tries the level in the game scene and comes
// back: the draft with its history, which of the player's levels it is, the view and the tool.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "Scripts/LevelDraft.h"

enum class EditorTool;

struct EditorView {
  glm::vec3 pivot{0, 0, 0};
  float yaw = -6, pitch = 33, distance = 24;
};

struct EditorSession {
  std::shared_ptr<LevelDraft> draft;
  int levelId = -1;        // its entry among the player's levels; -1 while it has none
  std::string name;        // its name there
  int savedRevision = -1;  // the draft's revision when it was last kept
  bool haveView = false;   // `view` holds where the player left the camera
  EditorView view;
  int tool = 1;  // the palette's choice (EditorTool), a block at first

  bool Unsaved() const { return draft && draft->revision() != savedRevision; }
};
