// The settings file
// =================
//
// A small text file, one line per entry, that a developer can read in any editor:
//
//   dimroll-settings 1
//   string "avSkins" = "10000000000"
//   int "balance" = 15
//   int "currentLevel" = 3
//   end entries=3 crc32=dffa6b6c
//
// Every line ends with "\n", the last one too.
//
// - Line 1 names the format and its version: exactly "dimroll-settings 1".
// - Then one line per entry, in byte-wise key order (each key greater than the one before, so
//   a key appears once):
//       int "<key>" = <decimal 32-bit signed integer>
//       string "<key>" = "<value>"
//   with single spaces exactly as shown. The integer is written plainly: a '-' only before a
//   number below 0, no '+', no leading zeros (0 is "0", never "-0" or "00").
// - Inside quotes every byte stands for itself except:
//       \"  quote      \\  backslash      \n  newline      \r  carriage return      \t  tab
//       \xhh  two lower-case hex digits, for the other control bytes, DEL, and bytes that are
//             not part of valid UTF-8, and for nothing else
//   Each byte has exactly one spelling: the five above only by their own escapes, a printable
//   ASCII byte and a valid UTF-8 sequence only raw (never "\x41" for "A"). Raw control bytes are
//   not allowed inside quotes, and raw bytes from 0x80 up must form valid UTF-8, so the file is
//   always plain UTF-8 text while keys and values stay arbitrary bytes.
// - The last line seals the file: the number of entry lines (written plainly, as the integers
//   are) and the CRC-32 (the common zlib/PNG one, 8 lower-case hex digits) of every byte before
//   the "end" line. A save cut short anywhere, by a crash or a full disk, lacks this line or no
//   longer matches it.
//
// - The whole file is at most SettingsStore::kMaxFileBytes (1 MiB); a longer one is refused
//   before it is read, so a huge or endless file can neither hold up the start nor fill memory,
//   and the store never writes one.
//
// The loader accepts nothing else: anything that does not follow these rules is a damaged file,
// which is moved aside rather than trusted in part. Everything the game writes follows them, so
// every file it has written reads back; a file that was edited by hand into another spelling of
// the same values is refused rather than guessed at.
#include "platform/services/SettingsStore.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <system_error>

namespace platform {
namespace {

constexpr std::string_view kHeader = "dimroll-settings 1";
constexpr std::string_view kFormatName = "dimroll-settings ";
constexpr std::string_view kEndPrefix = "end entries=";
constexpr std::string_view kChecksumPrefix = " crc32=";
constexpr std::string_view kIntPrefix = "int ";
constexpr std::string_view kStringPrefix = "string ";
constexpr std::string_view kAssign = " = ";
// Bounds the search for a free name beside a damaged file, so that a folder full of earlier
// copies (or a file system that claims every name exists) cannot stall the game's start.
constexpr int kMaxAsideCopies = 10000;
// How long a failing save waits before it is tried again, at first and at most (game seconds).
constexpr double kFirstRetryPause = 1;
constexpr double kLongestRetryPause = 30;

constexpr std::string_view kNotKept = "Progress is not being kept: ";
constexpr std::string_view kAlreadyRunning =
    "Dimroll is already running in another window or tab. Progress made here is not kept.";

std::string Sentence(std::string_view start, const std::string& reason) {
  std::string text(start);
  text += reason;
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

using Entries = std::map<std::string, SettingsStore::Entry>;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

std::uint32_t Crc32(std::string_view bytes) {
  static constexpr std::array<std::uint32_t, 256> kTable = MakeCrcTable();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes)
    crc = kTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string Hex8(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = kDigits[value & 0xFu];
    value >>= 4;
  }
  return out;
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// Length of the valid UTF-8 sequence that starts at `at`, or 0 when the bytes there are not one
// (stray continuation bytes, overlong forms, surrogates, code points past U+10FFFF, cut short).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) -> unsigned {
    return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0u;
  };
  const auto continuation = [](unsigned b, unsigned lo = 0x80, unsigned hi = 0xBF) {
    return b >= lo && b <= hi;
  };
  const unsigned b0 = byte(0);
  if (b0 >= 0xC2 && b0 <= 0xDF) return continuation(byte(1)) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
    const unsigned hi = b0 == 0xED ? 0x9F : 0xBF;
    return continuation(byte(1), lo, hi) && continuation(byte(2)) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
    const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;
    return continuation(byte(1), lo, hi) && continuation(byte(2)) && continuation(byte(3)) ? 4
                                                                                           : 0;
  }
  return 0;
}

void AppendQuoted(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    switch (b) {
      case '"': out += "\\\""; ++i; continue;
      case '\\': out += "\\\\"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      default: break;
    }
    if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if (b >= 0x80) {
      if (const std::size_t length = Utf8SequenceLength(bytes, i); length > 0) {
        out.append(bytes.substr(i, length));
        i += length;
        continue;
      }
    }
    out += "\\x";
    out += kDigits[b >> 4];
    out += kDigits[b & 0xFu];
    ++i;
  }
  out += '"';
}

// Reads one quoted string of `line` starting at `at`; on success `at` is just past the closing
// quote.
bool ParseQuoted(std::string_view line, std::size_t& at, std::string& out) {
  if (at >= line.size() || line[at] != '"') return false;
  ++at;
  out.clear();
  while (at < line.size()) {
    const unsigned char b = static_cast<unsigned char>(line[at]);
    if (b == '"') {
      ++at;
      return true;
    }
    if (b == '\\') {
      if (at + 1 >= line.size()) return false;
      switch (line[at + 1]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
          if (at + 3 >= line.size()) return false;
          const int hi = HexDigit(line[at + 2]);
          const int lo = HexDigit(line[at + 3]);
          if (hi < 0 || lo < 0) return false;
          out += static_cast<char>(hi * 16 + lo);
          at += 4;
          continue;
        }
        default: return false;
      }
      at += 2;
      continue;
    }
    if (b < 0x20 || b == 0x7F) return false;
    if (b >= 0x80) {
      const std::size_t length = Utf8SequenceLength(line, at);
      if (length == 0) return false;
      out.append(line.substr(at, length));
      at += length;
      continue;
    }
    out += static_cast<char>(b);
    ++at;
  }
  return false;  // the line ended inside the quotes
}

// Whether `quoted` (a key or value as it stands in the file, quotes included, already read
// into `bytes`) is the one spelling the game writes for those bytes.
bool WrittenAsTheGameWrites(std::string_view quoted, std::string_view bytes) {
  std::string canonical;
  AppendQuoted(canonical, bytes);
  return quoted == canonical;
}

// A decimal integer written plainly, as std::to_string writes it: no '+', no leading zeros,
// no "-0".
template <class T>
bool IsPlainDecimal(std::string_view token, T value) {
  return token == std::to_string(value);
}

bool ParseInt(std::string_view token, std::int32_t& value) {
  if (token.empty()) return false;
  const char* first = token.data();
  const char* last = first + token.size();
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

// Every digit a decimal digit (or hex digit), the whole token used, the value in range.
template <class T>
bool ParseUnsigned(std::string_view token, T& value, int base) {
  if (token.empty()) return false;
  for (const char ch : token)
    if (base == 10 ? !(ch >= '0' && ch <= '9') : HexDigit(ch) < 0) return false;
  const char* last = token.data() + token.size();
  const auto [end, error] = std::from_chars(token.data(), last, value, base);
  return error == std::errc() && end == last;
}

std::optional<std::string> ParseEntry(std::string_view line, std::string& key,
                                      SettingsStore::Entry& entry) {
  std::size_t at = 0;
  if (line.starts_with(kIntPrefix)) {
    entry.kind = SettingsStore::ValueKind::Int;
    at = kIntPrefix.size();
  } else if (line.starts_with(kStringPrefix)) {
    entry.kind = SettingsStore::ValueKind::String;
    at = kStringPrefix.size();
  } else {
    return "unknown kind of entry";
  }
  const std::size_t keyAt = at;
  if (!ParseQuoted(line, at, key)) return "badly quoted key";
  if (!WrittenAsTheGameWrites(line.substr(keyAt, at - keyAt), key))
    return "the key spells a byte in a form the game never writes";
  if (line.substr(at, kAssign.size()) != kAssign) return "no \" = \" after the key";
  at += kAssign.size();
  if (entry.kind == SettingsStore::ValueKind::Int) {
    if (!ParseInt(line.substr(at), entry.intValue)) return "not a 32-bit integer";
    if (!IsPlainDecimal(line.substr(at), entry.intValue))
      return "the integer is not written plainly (a '+', leading zeros or -0)";
    return std::nullopt;
  }
  const std::size_t valueAt = at;
  if (!ParseQuoted(line, at, entry.stringValue)) return "badly quoted string value";
  if (at != line.size()) return "text after the string value";
  if (!WrittenAsTheGameWrites(line.substr(valueAt, at - valueAt), entry.stringValue))
    return "the string value spells a byte in a form the game never writes";
  return std::nullopt;
}

// Fills `entries` from a whole settings file, or gives the reason it is not one.
std::optional<std::string> ParseSettings(std::string_view text, Entries& entries) {
  const std::string_view firstLine = text.substr(0, text.find('\n'));
  if (!firstLine.starts_with(kFormatName)) return "not a saved settings file";
  if (firstLine != kHeader) return "unknown format version";

  if (!text.ends_with('\n')) return "cut short: the last line is incomplete";
  const std::size_t previousNewline = text.rfind('\n', text.size() - 2);
  if (previousNewline == std::string_view::npos) return "cut short: no end line";
  const std::string_view body = text.substr(0, previousNewline + 1);
  const std::string_view endLine =
      text.substr(previousNewline + 1, text.size() - previousNewline - 2);

  if (!endLine.starts_with(kEndPrefix)) return "the last line is not the end line";
  const std::size_t checksumAt = endLine.find(kChecksumPrefix);
  if (checksumAt == std::string_view::npos) return "malformed end line";
  std::size_t expectedCount = 0;
  std::uint32_t expectedChecksum = 0;
  const std::string_view countText =
      endLine.substr(kEndPrefix.size(), checksumAt - kEndPrefix.size());
  const std::string_view checksumText = endLine.substr(checksumAt + kChecksumPrefix.size());
  if (!ParseUnsigned(countText, expectedCount, 10) || !IsPlainDecimal(countText, expectedCount) ||
      checksumText.size() != 8 || !ParseUnsigned(checksumText, expectedChecksum, 16))
    return "malformed end line";
  if (Crc32(body) != expectedChecksum) return "checksum does not match";

  std::size_t lineNumber = 1;
  std::size_t count = 0;
  std::size_t at = firstLine.size() + 1;
  while (at < body.size()) {
    const std::size_t newline = body.find('\n', at);
    const std::string_view line = body.substr(at, newline - at);
    at = newline + 1;
    ++lineNumber;
    std::string key;
    SettingsStore::Entry entry;
    if (auto error = ParseEntry(line, key, entry))
      return "line " + std::to_string(lineNumber) + ": " + *error;
    // Two values for one key leave no way to tell which one the player last saw.
    if (entries.contains(key)) return "line " + std::to_string(lineNumber) + ": a key appears twice";
    // The game writes keys in order; a file in any other order was not written by it.
    if (!entries.empty() && !(entries.rbegin()->first < key))
      return "line " + std::to_string(lineNumber) + ": keys out of order";
    entries.emplace_hint(entries.end(), std::move(key), std::move(entry));
    ++count;
  }
  if (count != expectedCount) return "entry count does not match";
  return std::nullopt;
}

std::string SerialiseSettings(const Entries& entries) {
  std::string text(kHeader);
  text += '\n';
  for (const auto& [key, entry] : entries) {
    const bool isInt = entry.kind == SettingsStore::ValueKind::Int;
    text += isInt ? kIntPrefix : kStringPrefix;
    AppendQuoted(text, key);
    text += kAssign;
    if (isInt)
      text += std::to_string(entry.intValue);
    else
      AppendQuoted(text, entry.stringValue);
    text += '\n';
  }
  const std::uint32_t checksum = Crc32(text);
  text += kEndPrefix;
  text += std::to_string(entries.size());
  text += kChecksumPrefix;
  text += Hex8(checksum);
  text += '\n';
  return text;
}

}  // namespace

void SettingsStore::Open(FileSystem* fs, std::string path, std::function<void(const std::string&)> log) {
  Reset();
  fs_ = fs;
  path_ = std::move(path);
  log_ = std::move(log);
  if (!fs_) return;

  const std::string folder = FolderOf(path_);
  if (const FileResult made = fs_->MakeDirectories(folder); !made.ok()) {
    held_ = Sentence(kNotKept, "the data folder cannot be made (" + made.error + ")");
    Log("Saved settings cannot be kept in " + folder + ": " + made.error + "; settings are kept in memory only for this run");
    return;
  }
  claim_ = fs_->ClaimFolder(folder);
  owner_ = claim_->Owner();
  if (owner_ == FolderOwner::Elsewhere)
    Log("Another copy of the game keeps its settings in " + folder + "; nothing is saved by this one");
  Load();
}

void SettingsStore::OpenInMemory(std::string why, std::function<void(const std::string&)> log) {
  Reset();
  log_ = std::move(log);
  held_ = Sentence(kNotKept, why);
  Log("Saved settings cannot be kept: " + why + "; settings are kept in memory only for this run");
}

void SettingsStore::Reset() {
  // A save under way for the file this store held ends before the folder's claim goes.
  if (fs_ && inFlight_) fs_->FinishReplace();
  std::set<std::string> recordOnly = std::move(recordOnly_);
  *this = SettingsStore();
  recordOnly_ = std::move(recordOnly);
}

void SettingsStore::Load() {
  if (std::optional<Entries> loaded = ReadSave()) entries_ = std::move(*loaded);
}

std::optional<std::map<std::string, SettingsStore::Entry>> SettingsStore::ReadSave() {
  FileRead read = fs_->ReadFile(path_, kMaxFileBytes);
  switch (read.result) {
    case FileRead::Result::Missing:
      return std::nullopt;
    case FileRead::Result::Failed:
      // The real save may sit there untouched: reading it failed, not the save. It stays where it
      // is and nothing is written over it in this run.
      held_ = Sentence(kNotKept, "the saved progress cannot be read (" + read.error + ") and is left as it is");
      Log("Saved settings " + path_ + " cannot be read (" + read.error +
          "); left as they are, and settings are kept in memory only for this run");
      return std::nullopt;
    case FileRead::Result::TooLarge:
      MoveAside("larger than a settings file can be: " + read.error);
      return std::nullopt;
    case FileRead::Result::NotAFile:
      MoveAside(read.error);
      return std::nullopt;
    case FileRead::Result::Read:
      break;
  }
  Entries loaded;
  if (auto error = ParseSettings(read.bytes, loaded)) {
    MoveAside(*error);
    return std::nullopt;
  }
  return loaded;
}

void SettingsStore::Reload() {
  FileRead read = fs_->ReadFile(path_, kMaxFileBytes);
  Entries loaded;
  if (read.result == FileRead::Result::Missing) {
    entries_.clear();
  } else if (read.ok() && !ParseSettings(read.bytes, loaded)) {
    entries_ = std::move(loaded);
  } else {
    return;  // not a whole save: keep what the store holds
  }
  dirty_ = false;
  recordDirty_ = false;
}

void SettingsStore::MoveAside(const std::string& reason) {
  // The file is the owner's to move; a copy that does not own the folder leaves it alone.
  if (owner_ == FolderOwner::Elsewhere) {
    Log("Saved settings " + path_ + " are damaged (" + reason + "); left for the copy of the game that owns them");
    return;
  }
  for (int n = 1; n <= kMaxAsideCopies; ++n) {
    const std::string aside = path_ + ".corrupt-" + std::to_string(n);
    // An earlier damaged file is evidence too; never rename onto it.
    if (fs_->Exists(aside)) continue;
    if (fs_->Rename(path_, aside).ok()) {
      Log("Saved settings " + path_ + " are damaged (" + reason + "); moved them to " + aside +
          " and started with empty settings");
      return;
    }
    break;
  }
  // Saving now would overwrite the only copy of the player's old progress.
  held_ = Sentence(kNotKept, "the saved progress is damaged and cannot be moved aside");
  Log("Saved settings " + path_ + " are damaged (" + reason +
      ") and could not be moved aside; settings are kept in memory only for this run");
}

int SettingsStore::GetInt(const std::string& key) const {
  const auto it = entries_.find(key);
  return it != entries_.end() && it->second.kind == ValueKind::Int ? it->second.intValue : 0;
}

void SettingsStore::SetInt(const std::string& key, std::int32_t value) {
  Put(key, Entry{ValueKind::Int, value, {}});
}

std::string SettingsStore::GetString(const std::string& key) const {
  const auto it = entries_.find(key);
  return it != entries_.end() && it->second.kind == ValueKind::String ? it->second.stringValue
                                                                       : std::string();
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  Put(key, Entry{ValueKind::String, 0, value});
}

bool SettingsStore::HasKey(const std::string& key) const { return entries_.contains(key); }

void SettingsStore::MarkRecordOnly(const std::string& key) { recordOnly_.insert(key); }

std::optional<SettingsStore::Entry> SettingsStore::Find(const std::string& key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::pair<std::string, SettingsStore::Entry>> SettingsStore::All() const {
  return {entries_.begin(), entries_.end()};
}

void SettingsStore::FollowOwner() {
  if (!claim_) return;
  const FolderOwner owner = claim_->Owner();
  const bool changed = claim_->ChangedElsewhere();
  // A copy that does not own the folder shows the owner's progress as it is saved; one that
  // takes the folder over starts from the owner's last save if there was one since it looked.
  if (changed && (owner != FolderOwner::Us || owner_ != FolderOwner::Us)) Reload();
  if (owner != owner_) {
    if (owner == FolderOwner::Elsewhere)
      Log("Another copy of the game keeps its settings beside " + path_ + "; nothing is saved by this one");
    else if (owner == FolderOwner::Us && owner_ == FolderOwner::Elsewhere)
      Log("This copy of the game keeps its settings in " + path_ + " from now on");
  }
  const bool tookOver = owner == FolderOwner::Us && owner_ == FolderOwner::Elsewhere;
  owner_ = owner;
  // A damaged save the owner left (it may have opened on one and never saved) is now this copy's
  // to move aside, before the first save of this copy would write over it.
  if (tookOver) ReadSave();
}

bool SettingsStore::CanWrite() const { return fs_ && held_.empty() && owner_ == FolderOwner::Us; }

void SettingsStore::Tick(double now) {
  if (!fs_) return;
  FollowOwner();
  if (inFlight_) {
    const std::optional<FileResult> done = fs_->ReplaceDone();
    if (!done) return;  // still being written
    Saved(*done, now);
  }
  if (!dirty_ || !CanWrite() || now < retryAt_) return;
  StartSave(now);
  // A backend that writes at once has the outcome already.
  if (inFlight_)
    if (const std::optional<FileResult> done = fs_->ReplaceDone()) Saved(*done, now);
}

bool SettingsStore::Flush() {
  if (!fs_) return held_.empty() || !Dirty();
  FollowOwner();
  if (inFlight_) Saved(fs_->FinishReplace().value_or(FileResult::Done()), retryAt_);
  if (!dirty_ && !recordDirty_) return true;
  if (!CanWrite()) return false;
  StartSave(retryAt_);
  if (inFlight_) Saved(fs_->FinishReplace().value_or(FileResult::Done()), retryAt_);
  return !Dirty();
}

void SettingsStore::StartSave(double now) {
  std::string text = SerialiseSettings(entries_);
  if (text.size() > kMaxFileBytes) {
    Saved(FileResult::Failed("the saved values have grown larger than a settings file can be (" +
                             std::to_string(kMaxFileBytes) + " bytes)"),
          now);
    return;
  }
  fs_->StartReplace(path_, std::move(text));
  inFlight_ = true;
  dirty_ = false;
  recordDirty_ = false;
}

void SettingsStore::Saved(const FileResult& result, double now) {
  inFlight_ = false;
  if (result.ok()) {
    if (!failure_.empty()) Log("Saving settings to " + path_ + " works again");
    failure_.clear();
    retryPause_ = kFirstRetryPause;
    return;
  }
  // What failed to reach the disk must be written again, with whatever changed since.
  dirty_ = true;
  if (failure_ != result.error) Log("Could not save settings to " + path_ + " (" + result.error + "); will try again");
  failure_ = result.error;
  retryAt_ = now + retryPause_;
  retryPause_ = std::min(retryPause_ * 2, kLongestRetryPause);
}

std::string SettingsStore::Notice() const {
  if (!held_.empty()) return held_;
  if (!fs_) return {};
  if (owner_ == FolderOwner::Elsewhere) return std::string(kAlreadyRunning);
  if (!failure_.empty()) return Sentence(kNotKept, failure_);
  return {};
}

void SettingsStore::Put(const std::string& key, Entry entry) {
  const auto it = entries_.find(key);
  if (it != entries_.end() && it->second == entry) return;
  entries_.insert_or_assign(key, std::move(entry));
  (recordOnly_.contains(key) ? recordDirty_ : dirty_) = true;
}

void SettingsStore::Log(const std::string& line) const {
  if (log_) log_(line);
}

}  // namespace platform
