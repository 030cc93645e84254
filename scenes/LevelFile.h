#pragma once
// The text form of a level: one piece per line, "<Name> <x> <y> <z>", in child order, and the
// stocks it deals where it names them ("Rotators N", "Forklifts N").
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LevelPiece {
  std::string name;  // role name ("SpawnPoint", "Finish", "Hollow", ...) or "Block"
  glm::ivec3 cell;
  int line = 0;  // where the piece was read, for messages; 0 for pieces made in code

  // Two pieces are the same piece whatever line they came from.
  bool operator==(const LevelPiece& other) const { return name == other.name && cell == other.cell; }
};

struct LevelFile {
  std::vector<LevelPiece> pieces;  // in child order
  // The rotators and forklifts in hand at the start of every attempt, where the file names them;
  // a level that does not is dealt its level index's stocks.
  std::optional<int> rotators = std::nullopt, forklifts = std::nullopt;

  bool operator==(const LevelFile&) const = default;
};

// Coordinates are limited to this many cells from the origin: far beyond it a float cell stops
// holding whole numbers exactly and two pieces could fall into one cell.
inline constexpr int kLevelCoordinateLimit = 1000000;

// A stock line names at most this many: the count badge on the control holds one figure.
inline constexpr int kMaxLevelStock = 9;

// Reads `text` (the whole file; `fileName` is only used in messages). Blank lines and lines whose
// first non-blank character is '#' are skipped; CRLF line ends and a UTF-8 byte-order mark at the
// start are accepted. Fields are separated by spaces or tabs. A name is letters, digits and '_',
// not starting with a digit; coordinates are whole decimal numbers with an optional '-'. A line of
// two fields "Rotators N" or "Forklifts N" (N from 0 to kMaxLevelStock, each name once) gives a
// stock instead of a piece. On the first malformed line returns false with `error` =
// "FILE:LINE: what is wrong" and leaves `out` unchanged.
bool ParseLevelFile(std::string_view text, std::string_view fileName, LevelFile& out, std::string& error);

// The stock lines first, then one line per piece; ParseLevelFile reads it back into the same level.
std::string FormatLevelFile(const LevelFile& file);
