#pragma once
// The level editor "Editor": the level being made under a camera that orbits it, the game's own
// pieces, light and colours, the verdict over it, and the palette and the editing controls
// under it, all for touch.
#include <functional>
#include <memory>

#include "Scripts/EditorSession.h"
#include "Scripts/LevelJudge.h"
#include "Scripts/LevelShelf.h"
#include "platform/objects/Scene.h"

struct EditorLinks {
  std::shared_ptr<EditorSession> session;                  // the work in hand, kept across scenes
  std::shared_ptr<LevelShelf> shelf;                       // the player's kept levels; may be null
  std::function<void()> play;                              // tries the draft in the game scene
  std::function<std::unique_ptr<LevelJudge>()> makeJudge;  // the verdict's judge; may be unset
};

void BuildEditorScene(platform::Scene& scene, const EditorLinks& links);
