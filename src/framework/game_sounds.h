#pragma once
// The game's sounds, made by its own code at start: a distinct synthesised clip for every
// SoundName (a soft tick for lifting, a clack for landing, a chime for a finished stack, a
// fanfare for a win, a coin ...) and a calm music loop.
#include "engine/audio.h"
#include "engine/scene.h"
#include "framework/sound_manager.h"

// Clip names are "sfx/<SoundName>" and "music/Calm".
const char* SoundNameText(SoundName name);
engine::AudioClip MakeGameSound(SoundName name);
engine::AudioClip MakeMusicLoop();

// Every sound, synthesised once per run and registered with `audio`.
SO_AudioData GameAudioData(engine::Audio& audio);
engine::ClipRef GameMusic(engine::Audio& audio);

// The run's sound manager as the first scene holds it: its channels on `audio`, a pool of
// `poolSize` channels for overlapping sounds, the game's clips and its music. Null (and a
// log line) without an audio service.
GM_SoundManager* SpawnSoundManager(engine::Scene& scene, engine::Audio* audio, int poolSize = 4);
