#pragma once
// The text form of a level: one piece per line, "<Name> <x> <y> <z>", in child order.
#include <glm/vec3.hpp>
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

  bool operator==(const LevelFile&) const = default;
};

// Coordinates are limited to this many cells from the origin: far beyond it a float cell stops
// holding whole numbers exactly and two pieces could fall into one cell.
inline constexpr int kLevelCoordinateLimit = 1000000;

// Reads `text` (the whole file; `fileName` is only used in messages). Blank lines and lines whose
// first non-blank character is '#' are skipped; CRLF line ends and a UTF-8 byte-order mark at the
// start are accepted. Fields are separated by spaces or tabs. A name is letters, digits and '_',
// not starting with a digit; coordinates are whole decimal numbers with an optional '-'. On the
// first malformed line returns false with `error` = "FILE:LINE: what is wrong" and leaves `out`
// unchanged.
bool ParseLevelFile(std::string_view text, std::string_view fileName, LevelFile& out, std::string& error);

// One line per piece; ParseLevelFile reads it back into the same pieces.
std::string FormatLevelFile(const LevelFile& file);
