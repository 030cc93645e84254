/*
 * Shows the shelf's levels a page at a time, judges them in the background and swaps the chosen
 * one into the editor's session. The list is a copy of the shelf's, fetched again on opening and
 * after a rename or delete, while verdict texts are cached by level id and outlive a closed panel.
 * Opening a level, starting a new one and replacing a deleted one all go through Take, which keeps
 * the level in hand before it touches the session. Other changes alter the state first and leave
 * it to Refresh to bring the widgets into line.
 */
#include "Scripts/MyLevelsPanel.h"

#include <algorithm>

#include "Scripts/EditorVerdict.h"
#include "Scripts/LevelEditor.h"
#include "Scripts/NameKeyboard.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// A row's verdict in a few words.
std::string RowVerdict(const LevelVerdict& verdict) {
  std::string text = VerdictTitle(verdict);
  // Drops the leading "needs " from the detail, so the detail must be at least those six
  // characters long: "needs X" is shown as the title, a dot and "X".
  if (verdict.kind == LevelVerdict::Kind::Solvable && !verdict.needs.empty())
    text += " \u00B7 " + VerdictDetail(verdict).substr(std::string("needs ").size());
  return text;
}

// Refresh runs every frame from Update, so a label is written only when its text differs.
void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get(); t && t->text != text) t->text = text;
}

}  // namespace

bool MyLevelsPanel::IsOpen() const { return gameObject()->activeSelf(); }

void MyLevelsPanel::Open() {
  if (!shelf || !editor) return;
  // The level in hand goes on the list as it stands now.
  editor->KeepNow();
  // Fetched after the keep, so that a level just kept is already in the list.
  entries_ = shelf->Entries();
  // The level may have changed since it was judged, so its cached verdict is dropped.
  if (editor->session) verdicts_.erase(editor->session->levelId);
  page = 0;
  if (editor->session) {
    // Integer division finds the page: with six rows, the entry at index 8 is on page 1, the
    // second.
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].id == editor->session->levelId) page = static_cast<int>(i) / kRowsPerPage;
  }
  deleting_.reset();
  if (GameObject* question = confirm.get()) question->SetActive(false);
  Show("");
  gameObject()->SetActive(true);
  Refresh();
}

void MyLevelsPanel::Close() {
  // Closing the keyboard runs neither of its callbacks, so a half-typed name is not applied.
  if (keyboard && keyboard->IsOpen()) keyboard->Close();
  gameObject()->SetActive(false);
}

bool MyLevelsPanel::Back() {
  if (GameObject* question = confirm.get(); question && question->activeSelf()) {
    CancelDelete();
    return true;
  }
  if (keyboard && keyboard->IsOpen()) {
    // Cancel rather than Close, so that the callback set in Rename forgets the level being
    // renamed.
    keyboard->Cancel();
    return true;
  }
  if (IsOpen()) {
    Close();
    return true;
  }
  return false;
}

std::optional<ShelfEntry> MyLevelsPanel::EntryAt(int row) const {
  // With six rows, page 1 and row 2 give index 8. A negative row would wrap to a huge index, but
  // the row is checked before the index is used.
  const std::size_t index = static_cast<std::size_t>(page * kRowsPerPage + row);
  if (row < 0 || row >= kRowsPerPage || index >= entries_.size()) return std::nullopt;
  return entries_[index];
}

void MyLevelsPanel::Show(const std::string& text) {
  SetText(message, text);
  // With the list closed (a rename from the level's name), the editor says it.
  if (!IsOpen() && editor) editor->Notice(text);
}

void MyLevelsPanel::Refresh() {
  // Rounds up: 13 entries make 18 / 6 = 3 pages. An empty list gives 0, raised to 1 so that the
  // clamp below has a valid range.
  const int pages = std::max(1, static_cast<int>((entries_.size() + kRowsPerPage - 1) / kRowsPerPage));
  page = std::clamp(page, 0, pages - 1);
  const int current = editor && editor->session ? editor->session->levelId : -1;
  for (int r = 0; r < kRowsPerPage; ++r) {
    const Row& row = rows[static_cast<std::size_t>(r)];
    const std::optional<ShelfEntry> entry = EntryAt(r);
    if (GameObject* o = row.row.get(); o && o->activeSelf() != entry.has_value())
      o->SetActive(entry.has_value());
    if (!entry) continue;
    SetText(row.name, entry->name);
    const auto known = verdicts_.find(entry->id);
    SetText(row.verdict, known != verdicts_.end() ? known->second : "judging\u2026");
    if (GameObject* mark = row.current.get(); mark && mark->activeSelf() != (entry->id == current))
      mark->SetActive(entry->id == current);
  }
  SetText(pageLabel, std::to_string(page + 1) + " / " + std::to_string(pages));
  if (Button* b = previousPage.get()) b->interactable = page > 0;
  if (Button* b = nextPage.get()) b->interactable = page + 1 < pages;
  if (GameObject* empty = emptyLabel ? emptyLabel->gameObject() : nullptr;
      empty && empty->activeSelf() != entries_.empty())
    empty->SetActive(entries_.empty());
}

void MyLevelsPanel::Update() {
  if (!IsOpen() || !shelf || !makeJudge) return;
  // Judge the levels on this page that have no verdict yet, one after the other.
  if (!judging_) {
    // Starts at most one judgement, since setting the id ends the loop. Turning the page does not
    // stop a judgement under way.
    for (int r = 0; r < kRowsPerPage && !judging_; ++r) {
      const std::optional<ShelfEntry> entry = EntryAt(r);
      if (!entry || verdicts_.count(entry->id)) continue;
      LevelDraft draft(editor && editor->draft() ? editor->draft()->limits() : DraftLimits{});
      if (!shelf->Read(entry->id, draft)) {
        // Stored like a verdict, so that an unreadable level is not tried again every frame.
        verdicts_[entry->id] = "can't be read";
        continue;
      }
      if (!judge_) judge_ = makeJudge();
      judge_->Begin(draft);
      judging_ = entry->id;
    }
  }
  // The frame's share of judging goes to the level in hand first.
  const EditorVerdict* live = EditorVerdict::instance.get();
  // The order of the tests matters: Work runs only when the live verdict is idle or absent.
  if (judging_ && (!live || live->Idle()) && judge_->Work(EditorVerdict::kSecondsPerFrame)) {
    verdicts_[*judging_] = RowVerdict(judge_->verdict());
    judging_.reset();
  }
  Refresh();
}

void MyLevelsPanel::Take(std::optional<int> id) {
  LevelEditor* edit = editor.get();
  if (!edit || !edit->session) return;
  // If the level in hand can't be kept, the session stays as it is and the editor's reason is
  // shown.
  if (!edit->KeepNow()) {
    Show(edit->notice);
    return;
  }
  // Read into a draft of its own, so that a failed read leaves the session's draft in place.
  auto draft = std::make_shared<LevelDraft>(edit->draft() ? edit->draft()->limits() : DraftLimits{});
  EditorSession& session = *edit->session;
  if (id) {
    if (!shelf->Read(*id, *draft)) {
      Show("That level can't be read");
      return;
    }
    const auto entry =
        std::find_if(entries_.begin(), entries_.end(), [&](const ShelfEntry& e) { return e.id == *id; });
    session.levelId = *id;
    session.name = entry != entries_.end() ? entry->name : "";
  } else {
    if (starter) starter(*draft);
    session.levelId = -1;
    session.name.clear();
  }
  session.draft = draft;
  // Equal revisions mark the fresh draft as having nothing to keep yet.
  session.savedRevision = draft->revision();
  session.haveView = false;
  edit->ShowNewLevel();
  Close();
}

void MyLevelsPanel::OpenLevel(int row) {
  if (const std::optional<ShelfEntry> entry = EntryAt(row)) Take(entry->id);
}

void MyLevelsPanel::NewLevel() { Take(std::nullopt); }

void MyLevelsPanel::TurnPage(int step) {
  // May step out of range; Refresh clamps it, so -1 becomes 0.
  page += step;
  Refresh();
}

void MyLevelsPanel::RenameLevel(int row) {
  if (const std::optional<ShelfEntry> entry = EntryAt(row)) Rename(*entry);
}

void MyLevelsPanel::RenameInHand() {
  LevelEditor* edit = editor.get();
  if (!edit || !edit->session || !shelf) return;
  EditorSession& session = *edit->session;
  if (session.levelId < 0) {
    // A new level gets its entry (and a name to change) now.
    session.savedRevision = -1;
    if (!edit->KeepNow()) return;
  }
  entries_ = shelf->Entries();
  for (const ShelfEntry& entry : entries_)
    if (entry.id == session.levelId) Rename(entry);
}

void MyLevelsPanel::Rename(const ShelfEntry& entry) {
  if (!keyboard) return;
  renaming_ = entry.id;
  // Runs long after Rename has returned, so it goes by the stored id and not by `entry`, whose
  // element may be gone by then.
  keyboard->done = [this](const std::string& name) {
    if (!renaming_) return;
    std::string error;
    if (!shelf->Rename(*renaming_, name, error)) {
      Show(error);
    } else {
      Show("");
      entries_ = shelf->Entries();
      // The session takes the name from the shelf's fresh entry, not from the typed text, so both
      // show the same.
      if (editor && editor->session && editor->session->levelId == *renaming_) {
        for (const ShelfEntry& e : entries_)
          if (e.id == *renaming_) editor->session->name = e.name;
      }
    }
    renaming_.reset();
    Refresh();
  };
  keyboard->cancelled = [this] { renaming_.reset(); };
  keyboard->Open(entry.name);
}

void MyLevelsPanel::DeleteLevel(int row) {
  const std::optional<ShelfEntry> entry = EntryAt(row);
  if (!entry) return;
  // Holds the id and not the row, so the question still means this level if the rows change.
  deleting_ = entry->id;
  SetText(confirmText, "Delete \u201C" + entry->name + "\u201D?");
  if (GameObject* question = confirm.get()) question->SetActive(true);
}

void MyLevelsPanel::CancelDelete() {
  deleting_.reset();
  if (GameObject* question = confirm.get()) question->SetActive(false);
}

void MyLevelsPanel::ConfirmDelete() {
  if (!deleting_) return;
  // Copied first, because CancelDelete clears the stored id.
  const int id = *deleting_;
  CancelDelete();
  std::string error;
  if (!shelf->Delete(id, error)) {
    Show(error);
    return;
  }
  verdicts_.erase(id);
  entries_ = shelf->Entries();
  LevelEditor* edit = editor.get();
  if (edit && edit->session && edit->session->levelId == id) {
    // The level in hand is gone: nothing of it is kept again; the editor takes the level changed
    // last, or a new one, and the list stays open.
    EditorSession& session = *edit->session;
    session.levelId = -1;
    session.savedRevision = session.draft ? session.draft->revision() : -1;
    // Take closes the panel when it succeeds, so whether it was open is noted beforehand.
    const bool open = IsOpen();
    Take(entries_.empty() ? std::nullopt : std::optional<int>(entries_.front().id));
    if (open) Open();
  }
  Refresh();
}
