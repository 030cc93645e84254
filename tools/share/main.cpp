// dimroll-share: a level file as a share code, and a share code as a level file.
//
//   dimroll-share [--index N] FILE.level   prints the code of the level
//   dimroll-share --decode CODE|LINK       prints the level file of a code (or of a link ending
//                                          in #level=CODE)
//
// A level that names no stocks is shared with the stocks of its level index: N, else the NN of a
// file named NN.level, else none. Exit status: 0 done, 1 a level or code that can't be used
// (the message says why), 2 bad usage.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

#include "scenes/ShareCode.h"
#include "tools/solver/LevelFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBadInput = 1;
constexpr int kUsageError = 2;
// A level that can be shared is far smaller; a larger file is no level to read whole.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

constexpr const char* kUsage =
    "usage: dimroll-share [--index N] FILE.level   print the share code of a level\n"
    "       dimroll-share --decode CODE            print the level file of a code or link\n"
    "  --index N   a level that names no stocks gets level N's (0 to 29; default: the NN of a\n"
    "              file named NN.level, else none)\n";

int Usage(const std::string& message) {
  std::cerr << "dimroll-share: " << message << "\n" << kUsage;
  return kUsageError;
}

int Refuse(const std::string& message) {
  std::cerr << "dimroll-share: " << message << "\n";
  return kBadInput;
}

bool ParseIndex(const std::string& text, int& index) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  index = std::stoi(text);
  return index < kLevelCount;
}

bool ReadLevelText(const std::string& path, std::string& text, std::string& error) {
  std::error_code failure;
  const auto status = fs::status(path, failure);
  if (failure || !fs::exists(status)) {
    error = path + ": no such file";
    return false;
  }
  // Only a regular file: a pipe or a device could hang the read or never end.
  if (!fs::is_regular_file(status)) {
    error = path + ": not a regular file";
    return false;
  }
  if (fs::file_size(path, failure) > kMaxFileBytes || failure) {
    error = path + ": too large for a level file (more than " + std::to_string(kMaxFileBytes) + " bytes)";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  if (!in || !(content << in.rdbuf())) {
    error = path + ": can't be read";
    return false;
  }
  text = content.str();
  return true;
}

int Encode(const std::string& path, int index) {
  std::string text, error;
  if (!ReadLevelText(path, text, error)) return Refuse(error);
  LevelFile level;
  if (!ParseLevelFile(text, path, level, error)) return Refuse(error);
  const fs::path file(path);
  if (index < 0 && file.extension() == ".level") ParseIndex(file.stem().string(), index);
  if (index >= 0) {
    if (!level.rotators) level.rotators = RotatorStock(index);
    if (!level.forklifts) level.forklifts = ForkliftStock(index);
  }
  std::string code;
  if (!EncodeShareCode(level, path, code, error)) return Refuse(error);
  std::cout << code << "\n";
  return 0;
}

int Decode(const std::string& code) {
  LevelFile level;
  std::string error;
  if (!DecodeShareCode(code, level, error)) return Refuse(error);
  std::cout << FormatLevelFile(level);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string decode, file;
  bool decoding = false;
  int index = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--decode" || arg == "--index") {
      if (i + 1 == argc) return Usage(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--decode") {
        if (decoding) return Usage("--decode given twice");
        decoding = true;
        decode = value;
      } else if (index >= 0 || !ParseIndex(value, index)) {
        return Usage("--index takes one level index from 0 to 29");
      }
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option '" + arg + "'");
    } else if (!file.empty()) {
      return Usage("one level file at a time");
    } else {
      file = arg;
    }
  }
  if (decoding) {
    if (!file.empty() || index >= 0) return Usage("--decode takes a code and nothing else");
    return Decode(decode);
  }
  if (file.empty()) return Usage("no level file given");
  return Encode(file, index);
}
