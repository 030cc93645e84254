#pragma once
// A linked GLSL ES 3.00 program. Compile and link errors come back as text instead of a crash,
// so a driver that rejects a shader gives the player a clear log line rather than a black screen.
#include <GLES3/gl3.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <glm/glm.hpp>

#include "platform/backends/gles/GlHandle.h"

namespace platform::gles {

class GlProgram {
 public:
  GlProgram() = default;
  // Empty program on failure, with the driver's message in `error`. Goes through the program
  // cache in use, if any (ProgramCache.h).
  static GlProgram Build(std::string_view vertexSource, std::string_view fragmentSource,
                         std::string& error);
  // How many programs were built so far, in this process (loaded from the program cache or
  // compiled, failed or not).
  static int BuiltCount() { return built_; }

  explicit operator bool() const { return static_cast<bool>(program_); }
  void Use() const { glUseProgram(program_.get()); }
  GLuint name() const { return program_.get(); }

  // -1 for a uniform the compiler removed; setting it is then a harmless no-op.
  GLint Location(const char* uniform);
  void Set(const char* uniform, int value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, glm::vec2 value);
  void Set(const char* uniform, glm::vec3 value);
  void Set(const char* uniform, glm::vec4 value);
  void Set(const char* uniform, const glm::mat4& value);

 private:
  GlProgramName program_;
  std::unordered_map<std::string, GLint> locations_;
  static inline int built_ = 0;
};

// A program built the first time it is drawn with: what a screen never draws costs it neither
// start-up time nor memory (a software renderer keeps every program's code and workings). One that
// cannot be built is tried once: the log says why, and what it would draw is left out.
class LazyProgram {
 public:
  struct Sources {
    std::string vertex, fragment;
  };
  LazyProgram() = default;
  // `what` names the program in the log; `sources` makes its sources when it is built.
  LazyProgram(std::string what, std::function<Sources()> sources)
      : what_(std::move(what)), sources_(std::move(sources)) {}

  // The program, built now if it was not yet; null when it cannot be built.
  GlProgram* Get(const std::function<void(const std::string&)>& log);
  bool built() const { return static_cast<bool>(program_); }

 private:
  std::string what_;
  std::function<Sources()> sources_;
  GlProgram program_;
  bool failed_ = false;
};

}  // namespace platform::gles
