#pragma once
// Linked shader programs kept from one run to the next.
//
// Building a program from its sources wakes the driver's compiler, which on Mesa's software
// renderer costs milliseconds and, for as long as the process runs, megabytes (some 5 MB for the
// game's programs), even when the driver's own cache has seen the sources before. A program
// handed back as the binary the driver gave out for it last time needs none of that. So where the
// driver gives programs out (OpenGL ES 3.0's program binaries; WebGL has none), each program built
// from its sources is written to a file named after the sources and the driver, and the next run
// loads that file instead. A file that is damaged, cut short, made for other sources or another
// driver, or refused by the driver is passed over with a log line: the program is built from its
// sources and the file written anew. Nothing of the player's is ever in these files.
#include <GLES3/gl3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/backends/gles/GlHandle.h"

namespace platform {
class FileSystem;
}

namespace platform::gles {

class ProgramCache {
 public:
  // Keeps its files in `folder` through `files`, for the driver of the current context; `log`
  // (may be empty) hears of every file passed over. `machine` names whatever else the driver's
  // binaries depend on: Mesa's software renderer refuses a binary made by a process that could
  // run on another number of processors, so the desktop names that number.
  ProgramCache(FileSystem& files, std::string folder, std::function<void(const std::string&)> log,
               const std::string& machine = "");

  // Whether the driver gives programs out at all.
  bool usable() const { return usable_; }
  // The program kept for these sources, linked; empty when none is kept or it can't be used.
  GlProgramName Load(std::string_view vertexSource, std::string_view fragmentSource);
  // Writes the linked program down for the next run.
  void Keep(std::string_view vertexSource, std::string_view fragmentSource, GLuint program);
  // The file that holds the program of these sources.
  std::string FileFor(std::string_view vertexSource, std::string_view fragmentSource) const;

  // While a scope lives, every GlProgram::Build goes through its cache (none: builds from the
  // sources). Scopes nest; the innermost wins.
  class Scope {
   public:
    explicit Scope(ProgramCache* cache);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ProgramCache* outer_;
  };
  static ProgramCache* InUse();

  // What a file's header holds of the bytes after it.
  static std::uint64_t Checksum(std::string_view bytes);

 private:
  std::uint64_t Key(std::string_view vertexSource, std::string_view fragmentSource) const;
  void PassOver(const std::string& file, const std::string& why) const;

  FileSystem& files_;
  std::string folder_;
  std::function<void(const std::string&)> log_;
  std::string driver_;  // vendor, renderer and version: a program binary fits only its driver
  bool usable_ = false;
  bool folderMade_ = false;
};

}  // namespace platform::gles
