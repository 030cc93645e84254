#pragma once
// What tools see of the editor through the protocol's `state`, while the editor is shown: the
// level's verdict ("verdict", "moves", "needs", ...), the draft and the editing state.
namespace platform {
class StateWriter;
}

void ReportEditorState(platform::StateWriter& w);
