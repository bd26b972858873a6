#pragma once
// Sound through SDL_mixer: each engine voice is a mixer channel of its own, and one-shots
// share a small pool of extra channels so they can overlap.
#include <memory>
#include <string>

#include "engine/audio.h"

namespace platform {

// The SDL_mixer device, or null with `error` set when no audio device opens.
std::unique_ptr<engine::AudioDevice> CreateMixerAudioDevice(std::string* error);

// The SDL_mixer device when the machine has sound; otherwise a warning in the log and the
// silent device, so the game runs the same without speakers.
std::unique_ptr<engine::AudioDevice> OpenAudioDevice();

}  // namespace platform
