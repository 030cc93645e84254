#pragma once
// Replaces files on a thread of its own, so that the frame never waits for a disk: the game's
// saves are handed over at the end of a frame and their outcome is picked up in a later one.
// One replace at a time, each made by SafeFiles' ReplaceFile with its crash safety; the thread
// starts with the first replace and ends, after finishing what it holds, with the writer.
//
// The only thread of the game's own; nothing outside the desktop's file layer knows of it.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/services/FileSystem.h"

namespace platform::desktop {

class BackgroundWriter {
 public:
  BackgroundWriter() = default;
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Waits for the replace under way, if any, then hands this one to the thread.
  void Start(std::string path, std::string data);
  // The outcome of the last replace once it is over (once), nullopt before.
  std::optional<FileResult> Done();
  // Waits for the replace under way and gives its outcome (nullopt when there was none).
  std::optional<FileResult> Finish();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::pair<std::string, std::string>> job_;  // path, data
  bool busy_ = false;  // a job was handed over and its outcome not yet taken
  std::optional<FileResult> outcome_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform::desktop
