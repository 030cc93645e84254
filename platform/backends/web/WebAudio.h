#pragma once
// The synthesised clips through Web Audio. Each clip is made once at the audio context's own
// rate and kept as an AudioBuffer; playing one starts a buffer source, and the browser mixes.
// Browsers keep a page silent until the player touches it, so the context starts suspended and
// is resumed by the first touch, click or key; sounds asked for before that are skipped rather
// than saved up to burst out together at the first touch.
#include <functional>
#include <set>
#include <string>

namespace platform::web {

class WebAudio {
 public:
  // `log` hears once that the browser has no Web Audio, and once about each unknown clip.
  explicit WebAudio(std::function<void(const std::string&)> log);
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  bool available() const { return available_; }
  void Play(const std::string& clip);

 private:
  std::function<void(const std::string&)> log_;
  std::set<std::string> clips_;
  std::set<std::string> unknownLogged_;
  bool available_ = false;
};

}  // namespace platform::web
