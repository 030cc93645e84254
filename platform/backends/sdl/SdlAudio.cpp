#include "platform/backends/sdl/SdlAudio.h"

#include <SDL2/SDL.h>

namespace platform::sdl {

SdlAudio::SdlAudio(std::function<void(const std::string&)> log) : log_(std::move(log)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (log_) log_(std::string("no sound: ") + SDL_GetError());
    return;
  }
  audioStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 10 ms: a roll sounds with the roll, not a frame later
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Rate and channel count may differ (the clips are made at the device's rate); the sample
  // format may not, since the mixer writes floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    if (log_) log_(std::string("no sound: ") + SDL_GetError());
    return;
  }
  sampleRate_ = have.freq;
  channels_ = have.channels;
  for (const std::string& name : gles::SynthesizedClipNames())
    mixer_.AddClip(name, gles::SynthesizeClip(name, sampleRate_));
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Play(const std::string& clip) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  const bool known = mixer_.Play(clip);
  SDL_UnlockAudioDevice(device_);
  if (!known && unknownLogged_.insert(clip).second && log_) log_("no sound clip named " + clip);
}

std::size_t SdlAudio::playing() const {
  if (device_ == 0) return 0;
  SDL_LockAudioDevice(device_);
  const std::size_t n = mixer_.playing();
  SDL_UnlockAudioDevice(device_);
  return n;
}

void SdlAudio::Callback(void* self, unsigned char* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  const int frames = bytes / int(sizeof(float)) / audio->channels_;
  audio->mixer_.Mix(reinterpret_cast<float*>(stream), frames, audio->channels_);
}

}  // namespace platform::sdl
