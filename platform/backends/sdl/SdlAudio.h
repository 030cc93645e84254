#pragma once
// Sound through SDL's audio device: the synthesised clips, mixed on SDL's audio thread. Where no
// device can be opened (a build machine, a muted container) the game runs silent and says so
// once in the log, since sound is never needed to play.
#include <functional>
#include <string>
#include <set>

#include "platform/backends/gles/SoundMixer.h"

namespace platform::sdl {

class SdlAudio {
 public:
  // `log` receives the one line about a missing device or an unknown clip.
  explicit SdlAudio(std::function<void(const std::string&)> log);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool open() const { return device_ != 0; }
  int sampleRate() const { return sampleRate_; }
  // Starts the clip; unknown names are logged once each and otherwise ignored.
  void Play(const std::string& clip);
  std::size_t playing() const;

 private:
  static void Callback(void* self, unsigned char* stream, int bytes);

  std::function<void(const std::string&)> log_;
  gles::SoundMixer mixer_;
  unsigned device_ = 0;  // SDL_AudioDeviceID; 0: none
  int sampleRate_ = 48000;
  int channels_ = 2;
  bool audioStarted_ = false;
  std::set<std::string> unknownLogged_;
};

}  // namespace platform::sdl
