/*
 * Each frame reads the chosen tool, the piece counts, the stocks, the notice and the level's name
 * from the editor and its draft, and pushes them into the scene's controls. Data flows one way
 * only, and nothing is remembered here between frames. References are checked before use, so a
 * control left unset is simply skipped.
 */
#include "Scripts/EditorControls.h"

#include "platform/objects/GameObject.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

void SetUsable(const Ref<Button>& button, bool usable) {
  if (Button* b = button.get()) b->interactable = usable;
}

void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get(); t && t->text != text) t->text = text;
}

}  // namespace

void EditorControls::Update() {
  const LevelEditor* edit = editor.get();
  const LevelDraft* draft = edit ? edit->draft() : nullptr;
  // Without a draft the controls keep what they last showed.
  if (!draft) return;
  const DraftLimits& limits = draft->limits();

  for (int i = 0; i < kEditorToolCount; ++i) {
    const auto tool = static_cast<EditorTool>(i);
    if (GameObject* ring = toolRings[static_cast<std::size_t>(i)].get()) {
      const bool chosen = edit->tool == tool;
      if (ring->activeSelf() != chosen) ring->SetActive(chosen);
    }
    // Stays empty for Select, whose label is therefore blanked. The Block label counts the whole
    // piece list, not blocks alone.
    std::string count;
    if (tool == EditorTool::Pickup)
      count = std::to_string(draft->Count(ToolPieceName(tool))) + "/" + std::to_string(limits.maxPickups);
    else if (tool == EditorTool::Block)
      count = std::to_string(draft->pieces().size()) + "/" + std::to_string(limits.maxPieces);
    else if (tool != EditorTool::Select)
      count = std::to_string(draft->Count(ToolPieceName(tool)));
    SetText(toolCounts[static_cast<std::size_t>(i)], count);
  }

  SetUsable(undo, draft->CanUndo());
  SetUsable(redo, draft->CanRedo());
  // A selection is not enough by itself: the draft must still hold something there.
  SetUsable(remove, edit->selected && draft->At(*edit->selected));
  const int rotators = draft->stock(DraftStock::Rotators), forklifts = draft->stock(DraftStock::Forklifts);
  SetText(rotatorStock, std::to_string(rotators));
  SetText(forkliftStock, std::to_string(forklifts));
  SetUsable(lessRotators, rotators > 0);
  SetUsable(moreRotators, rotators < limits.maxStock);
  SetUsable(lessForklifts, forklifts > 0);
  SetUsable(moreForklifts, forklifts < limits.maxStock);

  SetText(notice, edit->notice);
  // The pill is wrong exactly when "active" equals "notice is empty", so one comparison covers
  // both showing and hiding.
  if (GameObject* pill = noticePill.get(); pill && pill->activeSelf() == edit->notice.empty())
    pill->SetActive(!edit->notice.empty());
  if (edit->session) {
    const std::string name = edit->session->name.empty() ? "New level" : edit->session->name;
    SetText(levelName, name);
  }
  if (Image* swatch = blockSwatch.get(); swatch && blockMaterial)
    swatch->color = blockMaterial->GetColor("_ColorHigh");
}
