#pragma once
// Sound through SDL_mixer's device: the game's SoundMixer makes the stream (voices and
// overlapping one-shots, each ramped in and out) and SDL_mixer plays it.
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
