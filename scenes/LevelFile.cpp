#include "scenes/LevelFile.h"

#include <array>
#include <charconv>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/services/TextExcerpt.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Shows a field in a message without letting control characters garble the line, and only a
// short excerpt of a long one: a field of megabytes must not come back whole in the message.
std::string Quoted(std::string_view field) {
  bool cut = false;
  const std::string_view head = platform::ExcerptHead(field, cut);
  std::string shown = "'";
  for (char c : head) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xf];
    } else {
      shown += c;
    }
  }
  if (cut) return shown + "...' (" + std::to_string(field.size()) + " bytes)";
  return shown + "'";
}

// Why `field` is no piece name, or empty when it is one.
std::string NameProblem(std::string_view field) {
  if (IsDigit(field.front())) {
    return "piece name " + Quoted(field) + " must start with a letter or '_'";
  }
  for (char c : field) {
    if (!IsLetter(c) && !IsDigit(c)) {
      return "piece name " + Quoted(field) + " may hold only letters, digits and '_'";
    }
  }
  return {};
}

// Why `field` is no coordinate, or empty when it is one (then `value` holds it).
std::string CoordinateProblem(std::string_view field, const char* axis, int& value) {
  const std::string what = std::string(axis) + " coordinate " + Quoted(field);
  const char* first = field.data();
  const char* last = first + field.size();
  const auto [end, status] = std::from_chars(first, last, value);
  if (status == std::errc::result_out_of_range) return what + " is out of range";
  if (status != std::errc() || end != last) return what + " is not a whole number";
  if (value > kLevelCoordinateLimit || value < -kLevelCoordinateLimit) {
    return what + " is out of range (at most " + std::to_string(kLevelCoordinateLimit) + " from 0)";
  }
  return {};
}

// Splits a line into its blank-separated fields, keeping the first kFields; returns how many there
// are in all, so that extra fields are reported rather than dropped.
constexpr int kFields = 4;
int SplitFields(std::string_view line, std::array<std::string_view, kFields>& fields) {
  int count = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (count < kFields) fields[count] = line.substr(start, i - start);
    ++count;
  }
  return count;
}

// The stock a line "Rotators N" or "Forklifts N" sets, or null when the line names no stock.
std::optional<int> LevelFile::*StockOf(std::string_view name) {
  if (name == "Rotators") return &LevelFile::rotators;
  if (name == "Forklifts") return &LevelFile::forklifts;
  return nullptr;
}

// Why a stock line is wrong, or empty when it is right (then `value` holds its count).
std::string StockProblem(std::string_view name, std::string_view field, int& value) {
  const std::string what = std::string(name) + " " + Quoted(field);
  const char* first = field.data();
  const char* last = first + field.size();
  const auto [end, status] = std::from_chars(first, last, value);
  if (status != std::errc() || end != last || value < 0 || value > kMaxLevelStock) {
    return what + ": a stock is a whole number from 0 to " + std::to_string(kMaxLevelStock);
  }
  return {};
}

// Why the line is no piece, or empty when it is one (then `piece` holds it).
std::string LineProblem(std::string_view line, LevelPiece& piece) {
  std::array<std::string_view, kFields> fields;
  const int count = SplitFields(line, fields);
  if (count < kFields) {
    return "expected '<Name> <x> <y> <z>', found " + std::to_string(count) + " field" +
           (count == 1 ? "" : "s");
  }
  if (count > kFields) {
    return "expected '<Name> <x> <y> <z>', found " + std::to_string(count) + " fields";
  }
  if (std::string problem = NameProblem(fields[0]); !problem.empty()) return problem;
  static constexpr const char* kAxes[3] = {"x", "y", "z"};
  for (int axis = 0; axis < 3; ++axis) {
    if (std::string problem = CoordinateProblem(fields[axis + 1], kAxes[axis], piece.cell[axis]);
        !problem.empty()) {
      return problem;
    }
  }
  piece.name = std::string(fields[0]);
  return {};
}

}  // namespace

bool ParseLevelFile(std::string_view text, std::string_view fileName, LevelFile& out, std::string& error) {
  LevelFile parsed;
  // A byte-order mark that some editors put at the start of a text file is not part of a name.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::string_view content = TrimBlanks(line);
    if (content.empty() || content.front() == '#') continue;

    const auto fail = [&](const std::string& problem) {
      error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + problem;
      return false;
    };
    std::array<std::string_view, kFields> fields;
    if (SplitFields(content, fields) == 2) {
      if (auto stock = StockOf(fields[0])) {
        int value = 0;
        if (std::string problem = StockProblem(fields[0], fields[1], value); !problem.empty())
          return fail(problem);
        if (parsed.*stock) return fail(std::string(fields[0]) + " is given twice");
        parsed.*stock = value;
        continue;
      }
    }
    LevelPiece piece{};
    if (std::string problem = LineProblem(content, piece); !problem.empty()) return fail(problem);
    piece.line = lineNumber;
    parsed.pieces.push_back(std::move(piece));
  }
  out = std::move(parsed);
  return true;
}

std::string FormatLevelFile(const LevelFile& file) {
  std::string text;
  if (file.rotators) text += "Rotators " + std::to_string(*file.rotators) + "\n";
  if (file.forklifts) text += "Forklifts " + std::to_string(*file.forklifts) + "\n";
  for (const LevelPiece& piece : file.pieces) {
    text += piece.name;
    for (int axis = 0; axis < 3; ++axis) {
      text += ' ';
      text += std::to_string(piece.cell[axis]);
    }
    text += '\n';
  }
  return text;
}
