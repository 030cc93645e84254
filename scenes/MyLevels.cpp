/*
 * Keeps a list of levels in memory and mirrors it to one text file, written as a whole. The
 * constructor fills the list through Load and Parse, and the reading calls then answer from
 * memory. Keep, Rename and Delete follow one path: ReadyToChange, which may reload the list, then
 * Find, the change in memory, and Write. If Write fails they put the old entries back, so that
 * memory does not run ahead of the file.
 */
#include "scenes/MyLevels.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "scenes/EditorLevels.h"

namespace {

constexpr std::string_view kHeader = "dimroll-levels 1";
constexpr std::string_view kHeaderWord = "dimroll-levels";
// Parse refuses a larger id, so Keep must not hand one out.
constexpr int kMaxId = 999999;

bool NameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
         c == '\'' || c == '.' || c == '!' || c == '?' || c == '&';
}

// The lines of `text`, without their ends ("\n" or "\r\n").
std::vector<std::string_view> Lines(std::string_view text) {
  // The views point into the caller's text, which must outlive them. A final "\n" adds no empty
  // line: "a\nb\n" gives two lines.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

MyLevels::MyLevels(platform::FileSystem* files, std::string path, std::function<void(const std::string&)> log,
                   std::function<platform::FolderOwner()> owner)
    : files_(files), path_(std::move(path)), log_(std::move(log)), owner_(std::move(owner)) {
  // Load uses the path, the log and the owner, so it runs once they are all set.
  Load();
}

bool MyLevels::Owned() const { return !owner_ || owner_() == platform::FolderOwner::Us; }

// Works byte by byte: refused bytes vanish, line breaks among them, so a name can't break the
// file's line format. Runs of spaces shrink to one and the ends are trimmed: "  My / tower "
// becomes "My tower".
std::string MyLevels::CleanName(std::string_view name) {
  std::string clean;
  for (char c : name) {
    if (!NameCharacter(c)) continue;
    if (c == ' ' && (clean.empty() || clean.back() == ' ')) continue;
    if (clean.size() == kMaxNameLength) break;
    clean.push_back(c);
  }
  while (!clean.empty() && clean.back() == ' ') clean.pop_back();
  return clean;
}

std::string MyLevels::FreshName() const {
  // With "Level 1" and "Level 3" kept, this gives "Level 2". The search ends because the list is
  // finite.
  for (int n = 1;; ++n) {
    const std::string name = "Level " + std::to_string(n);
    if (std::none_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; }))
      return name;
  }
}

std::string MyLevels::Format(const std::vector<Entry>& entries) {
  std::string text(kHeader);
  text += '\n';
  for (const Entry& entry : entries) {
    text += "level " + std::to_string(entry.id) + " " + entry.name + "\n";
    // The level's text has to finish its last line, since Parse recognises "end" only alone on a
    // line.
    text += FormatLevelFile(entry.level);
    text += "end\n";
  }
  return text;
}

bool MyLevels::Parse(std::string_view text, std::vector<Entry>& entries, std::string& problem) {
  entries.clear();
  const std::vector<std::string_view> lines = Lines(text);
  if (lines.empty() || lines[0] != kHeader) {
    // A first line such as "dimroll-levels 2" has the right word but not the exact header, so it
    // is reported as newer and no entry is read.
    problem = !lines.empty() && lines[0].substr(0, kHeaderWord.size()) == kHeaderWord
                  ? "written by a newer game"
                  : "not a file of levels";
    return false;
  }
  bool sound = true;
  std::set<int> ids;
  std::size_t i = 1;
  while (i < lines.size()) {
    const std::string_view head = lines[i++];
    if (head.empty()) continue;
    // "level ID NAME"
    int id = 0;
    const std::string_view prefix = "level ";
    const bool isHead = head.substr(0, prefix.size()) == prefix;
    const std::string_view rest = isHead ? head.substr(prefix.size()) : std::string_view{};
    // For "level 3 My tower" this reads 3 and leaves " My tower" as the name. When the line is no
    // head, the range is empty, the conversion fails and the name stays empty.
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
    std::string_view name = rest.substr(static_cast<std::size_t>(end - rest.data()));
    if (!isHead || ec != std::errc() || id < 1 || id > kMaxId || (!name.empty() && name[0] != ' ')) {
      sound = false;
      problem = "line " + std::to_string(i) + ": not the start of a level";
      continue;  // look for the next level's head
    }
    const std::size_t bodyLine = i + 1;
    std::string body;
    bool closed = false;
    // If "end" is missing, the lines of the next entry are taken into this body, up to that
    // entry's "end" or the end of the text.
    while (i < lines.size()) {
      const std::string_view line = lines[i++];
      if (line == "end") {
        closed = true;
        break;
      }
      body.append(line).push_back('\n');
    }
    Entry entry;
    entry.id = id;
    entry.name = CleanName(name);
    std::string error;
    LevelDraft check(EditorLimits());
    const bool read =
        closed && ParseLevelFile(body, "level", entry.level, error) && LoadDraft(entry.level, check);
    // The id is recorded only after the level has been read and named, so a damaged entry doesn't
    // block a later sound one with the same id. Of two sound entries with one id, the first stays.
    if (!read || entry.name.empty() || !ids.insert(id).second || entries.size() == kMaxLevels) {
      sound = false;
      problem = "the level from line " + std::to_string(bodyLine - 1) + " is damaged";
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return sound;
}

void MyLevels::Load() {
  entries_.clear();
  writable_ = true;
  // Asked before the read: if this copy becomes the owner in between, the read still counts as
  // made without ownership, and ReadyToChange repeats it.
  readWhileOwned_ = Owned();
  if (!files_) return;
  const platform::FileRead read = files_->ReadFile(path_, kMaxFileBytes);
  using Result = platform::FileRead::Result;
  if (read.result == Result::Missing) return;  // an empty shelf
  std::string problem;
  bool sound = false;
  if (read.result == Result::TooLarge) {
    problem = "longer than " + std::to_string(kMaxFileBytes) + " bytes";
  } else if (read.result != Result::Read) {
    // There but unreadable (or not a file at all): kept as it is, never written over.
    writable_ = false;
    if (log_) log_(path_ + ": can't be read (" + read.error + "); your levels there are left as they are");
    return;
  } else {
    sound = Parse(read.bytes, entries_, problem);
  }
  if (sound || !readWhileOwned_) {
    // Another copy's file is not this copy's to move: its sound levels are shown meanwhile.
    if (!sound) entries_.clear();
    return;
  }
  // Keep what could not be read for a developer, and the sound levels for the player.
  for (int n = 1; n <= 99; ++n) {
    // Earlier set-aside files are passed over, and the first free name gets a single attempt.
    const std::string aside = path_ + ".corrupt-" + std::to_string(n);
    if (files_->Exists(aside)) continue;
    if (files_->Rename(path_, aside).ok()) {
      if (log_) log_(path_ + ": " + problem + "; moved aside to " + aside);
      return;
    }
    break;
  }
  // The entries that were read stay in the list, but Write now refuses every change.
  writable_ = false;
  if (log_) log_(path_ + ": " + problem + "; it can't be moved aside and is left as it is");
}

bool MyLevels::ReadyToChange(std::string& error) {
  if (!files_) return true;
  if (!Owned()) {
    error = "Not kept: Dimroll is open in another window or tab";
    return false;
  }
  // This replaces the whole list, so callers look up their entry only afterwards.
  if (!readWhileOwned_) Load();
  return true;
}

// Without a file layer it reports success and the change lives in memory. On false, undoing the
// change is the caller's part.
bool MyLevels::Write(std::string& error) {
  if (!files_) return true;
  if (!writable_) {
    error = "Your levels can't be kept: their file can't be changed";
    return false;
  }
  const platform::FileResult written = files_->WriteFileAtomic(path_, Format(entries_));
  if (!written.ok()) {
    error = "Not kept just now: " + written.error;
    // Said once for a run of failures, as the settings store does.
    if (log_ && !failing_) log_(path_ + ": can't be written (" + written.error + ")");
    failing_ = true;
    return false;
  }
  failing_ = false;
  return true;
}

MyLevels::Entry* MyLevels::Find(int id) {
  for (Entry& entry : entries_)
    if (entry.id == id) return &entry;
  return nullptr;
}

const MyLevels::Entry* MyLevels::Find(int id) const { return const_cast<MyLevels*>(this)->Find(id); }

std::vector<ShelfEntry> MyLevels::Entries() const {
  std::vector<ShelfEntry> list;
  for (const Entry& entry : entries_) list.push_back({entry.id, entry.name});
  return list;
}

bool MyLevels::Read(int id, LevelDraft& draft) const {
  const Entry* entry = Find(id);
  return entry && LoadDraft(entry->level, draft);
}

bool MyLevels::Keep(EditorSession& session, std::string& error) {
  if (!session.draft || !ReadyToChange(error)) return false;
  // Copied before anything moves, for putting back if the write fails.
  std::vector<Entry> before = entries_;
  Entry entry;
  if (Entry* known = Find(session.levelId)) {
    // Copied out before the erase, which would leave the pointer on another entry or past the end.
    // A known level keeps its id and stored name, and is not held to the limit on the number of
    // levels.
    entry = *known;
    entries_.erase(entries_.begin() + (known - entries_.data()));
  } else {
    if (entries_.size() >= kMaxLevels) {
      error = "You keep " + std::to_string(kMaxLevels) + " levels: delete one to keep this one";
      return false;
    }
    // One above the highest id: 3 and 7 give 8. Past kMaxId the search restarts at 1 and takes the
    // first free id.
    int id = 1;
    for (const Entry& e : entries_) id = std::max(id, e.id + 1);
    if (id > kMaxId) id = 1;
    while (Find(id)) ++id;
    entry.id = id;
    entry.name = CleanName(session.name);
    if (entry.name.empty()) entry.name = FreshName();
  }
  entry.level = DraftLevel(*session.draft);
  entries_.insert(entries_.begin(), std::move(entry));
  if (!Write(error)) {
    entries_ = std::move(before);
    return false;
  }
  // The session learns its id, name and saved revision only after the write succeeded, so a failed
  // Keep leaves it unchanged.
  session.levelId = entries_.front().id;
  session.name = entries_.front().name;
  session.savedRevision = session.draft->revision();
  return true;
}

bool MyLevels::Rename(int id, const std::string& name, std::string& error) {
  if (!ReadyToChange(error)) return false;
  Entry* entry = Find(id);
  const std::string clean = CleanName(name);
  if (!entry || clean.empty()) {
    error = entry ? "A name needs a letter or a digit" : "No such level";
    return false;
  }
  // Write doesn't alter the list, so the pointer still holds for putting the old name back.
  const std::string old = entry->name;
  entry->name = clean;
  if (Write(error)) return true;
  entry->name = old;
  return false;
}

bool MyLevels::Delete(int id, std::string& error) {
  if (!ReadyToChange(error)) return false;
  Entry* entry = Find(id);
  if (!entry) {
    error = "No such level";
    return false;
  }
  // The whole list is copied, so a failed write restores the entry at its old place too.
  std::vector<Entry> before = entries_;
  entries_.erase(entries_.begin() + (entry - entries_.data()));
  if (Write(error)) return true;
  entries_ = std::move(before);
  return false;
}
