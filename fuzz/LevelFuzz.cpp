// The level file parser, and the block model built from what it accepts, as the level
// controller builds it. What the parser accepts must format back to an equal level, and the
// model must hold every block once, with projections made only of the level's own blocks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Scripts/LevelModel.h"
#include "scenes/LevelFile.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "level property broken: %s\n", what);
    std::abort();
  }
}

void CheckModel(const LevelFile& level) {
  LevelModel model;
  std::vector<glm::vec3> hollows;
  std::size_t blocks = 0;
  for (const LevelPiece& piece : level.pieces) {
    const glm::vec3 at(piece.cell);
    Require(glm::ivec3(at) == piece.cell, "a cell is not a whole number as a float");
    if (piece.name == "RotatorCollectible") continue;  // a pick-up, not a block
    model.cubesPositions3D.push_back(at);
    ++blocks;
    if (piece.name == "Hollow" || piece.name == "HollowRotator") hollows.push_back(at);
  }
  model.Filling2D(hollows);
  Require(model.cubesPositions3D.size() == blocks, "the projections changed the block list");
  Require(model.HollowPositions.size() == hollows.size(), "hollow blocks lost");
  Require(model.cubesPositions2D.size() == model.cube2Din3D.size(), "X-Y projection out of step");
  Require(model.cubesPositions2DZ.size() == model.cube2DZin3D.size(), "Z-Y projection out of step");
  for (std::size_t i = 0; i < model.cube2Din3D.size(); ++i) {
    const glm::vec3 b = model.cube2Din3D[i];
    Require(Contains(model.cubesPositions3D, b), "an X-Y cell shows a block that is not in the level");
    Require(model.cubesPositions2D[i] == glm::vec2(b.x, b.y), "an X-Y cell is not where its block is");
    for (std::size_t j = 0; j < i; ++j)
      Require(model.cubesPositions2D[j] != model.cubesPositions2D[i], "an X-Y cell appears twice");
  }
  for (std::size_t i = 0; i < model.cube2DZin3D.size(); ++i) {
    const glm::vec3 b = model.cube2DZin3D[i];
    Require(Contains(model.cubesPositions3D, b), "a Z-Y cell shows a block that is not in the level");
    Require(model.cubesPositions2DZ[i] == glm::vec2(b.y, b.z), "a Z-Y cell is not where its block is");
    for (std::size_t j = 0; j < i; ++j)
      Require(model.cubesPositions2DZ[j] != model.cubesPositions2DZ[i], "a Z-Y cell appears twice");
  }
  // The front-most block of every line of sight is shown, unless a hollow block stands there.
  for (const glm::vec3 b : model.cubesPositions3D) {
    bool front = true;
    for (const glm::vec3 o : model.cubesPositions3D) front = front && !(o.x == b.x && o.y == b.y && o.z < b.z);
    if (front && !Contains(model.HollowPositions, b))
      Require(Contains(model.cubesPositions2D, glm::vec2(b.x, b.y)), "a visible line is missing from the X-Y view");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LevelFile level;
  level.pieces.push_back({"Kept", {7, 7, 7}, 0});
  std::string error;
  if (!ParseLevelFile(text, "fuzz.level", level, error)) {
    Require(level.pieces.size() == 1 && level.pieces[0].name == "Kept", "a refused file changed the level");
    Require(error.rfind("fuzz.level:", 0) == 0, "the message does not name the file");
    // The file name, the line, the problem and a short excerpt: never the whole input.
    Require(error.size() < 400, "the message quotes too much of the file");
    return 0;
  }
  LevelFile again;
  Require(ParseLevelFile(FormatLevelFile(level), "again.level", again, error), "the formatted level is refused");
  Require(again == level, "the formatted level reads back as another level");
  Require(FormatLevelFile(again) == FormatLevelFile(level), "formatting is not stable");
  CheckModel(level);
  return 0;
}
