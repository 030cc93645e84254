/*
 * Writes the editor's state as named fields, or nothing at all when there is no editor or it has
 * no draft; the verdict's and the session's fields are left out when their source is missing.
 */
#include "scenes/EditorState.h"

#include "Scripts/EditorVerdict.h"
#include "Scripts/LevelEditor.h"
#include "platform/services/DebugState.h"

namespace {

// {"a", "b"} gives "a,b" and an empty vector gives an empty string.
std::string Words(const std::vector<std::string>& words) {
  std::string list;
  for (const std::string& word : words) list += (list.empty() ? "" : ",") + word;
  return list;
}

}  // namespace

void ReportEditorState(platform::StateWriter& w) {
  const LevelEditor* editor = LevelEditor::instance.get();
  const LevelDraft* draft = editor ? editor->draft() : nullptr;
  if (!draft) return;
  if (const EditorVerdict* judged = EditorVerdict::instance.get()) {
    const LevelVerdict& verdict = judged->verdict();
    w.Field("verdict", VerdictWord(verdict));
    // -1 stands for a count that is not known because the verdict is incomplete, so it cannot be
    // mistaken for a real 0.
    w.Field("moves", verdict.complete ? verdict.moves : -1);
    w.Field("needs", Words(verdict.needs));
    w.Field("solution", Words(verdict.solution));
    w.Field("verdictText", VerdictTitle(verdict));
  }
  w.Field("pieces", static_cast<int>(draft->pieces().size()));
  w.Field("rotators", draft->stock(DraftStock::Rotators));
  w.Field("forklifts", draft->stock(DraftStock::Forklifts));
  w.Field("tool", ToolLabel(editor->tool));
  w.Field("hasSelection", editor->selected.has_value());
  if (editor->selected) w.Field("selected", glm::vec3(*editor->selected));
  w.Field("canUndo", draft->CanUndo());
  w.Field("canRedo", draft->CanRedo());
  w.Field("notice", editor->notice);
  if (editor->session) {
    w.Field("levelName", editor->session->name);
    // Kept means both that no change is unsaved and that the level has an id, where a negative one
    // counts as none.
    w.Field("kept", !editor->session->Unsaved() && editor->session->levelId >= 0);
  }
}
