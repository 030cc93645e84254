#include "platform/backends/web/WebAudio.h"

#include <emscripten.h>

#include "platform/backends/gles/SoundSynth.h"

namespace {

// Makes the page's one audio context and arms the first-gesture resume. The sample rate, or 0
// where there is no Web Audio.
EM_JS(int, dimroll_audio_open, (), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var audio;
  try {
    audio = {context : new Context(), clips : {}, played : {}};
  } catch (e) {
    return 0;
  }
  Module.dimrollAudio = audio;
  // The gestures that count as the player's permission to make sound. They stay armed: a phone
  // suspends the context again when a call or another app takes the sound, and the next touch
  // brings it back.
  var resume = function() {
    if (audio.context.state !== "running") audio.context.resume().catch(function() {});
  };
  [ "touchend", "mousedown", "keydown", "pointerup" ].forEach(function(kind) {
    window.addEventListener(kind, resume, true);
  });
  return audio.context.sampleRate | 0;
});

EM_JS(void, dimroll_audio_add, (const char* name, const float* samples, int count, int rate), {
  var audio = Module.dimrollAudio;
  var buffer = audio.context.createBuffer(1, Math.max(count, 1), rate);
  buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
  audio.clips[UTF8ToString(name)] = buffer;
});

EM_JS(void, dimroll_audio_play, (const char* name), {
  var audio = Module.dimrollAudio;
  if (audio.context.state !== "running") return;
  var source = audio.context.createBufferSource();
  source.buffer = audio.clips[UTF8ToString(name)];
  source.connect(audio.context.destination);
  source.start();
  // What has sounded, by clip, for the page's tools and the browser test.
  audio.played[UTF8ToString(name)] = (audio.played[UTF8ToString(name)] | 0) + 1;
});

}  // namespace

namespace platform::web {

WebAudio::WebAudio(std::function<void(const std::string&)> log) : log_(std::move(log)) {
  const int rate = dimroll_audio_open();
  if (rate <= 0) {
    if (log_) log_("no sound: this browser has no Web Audio");
    return;
  }
  available_ = true;
  for (const std::string& name : gles::SynthesizedClipNames()) {
    const gles::SoundClip clip = gles::SynthesizeClip(name, rate);
    dimroll_audio_add(name.c_str(), clip.samples.data(), static_cast<int>(clip.samples.size()), rate);
    clips_.insert(name);
  }
}

void WebAudio::Play(const std::string& clip) {
  if (!available_) return;
  if (clips_.count(clip) == 0) {
    if (unknownLogged_.insert(clip).second && log_) log_("no sound clip named " + clip);
    return;
  }
  dimroll_audio_play(clip.c_str());
}

}  // namespace platform::web
