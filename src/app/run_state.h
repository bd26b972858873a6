#pragma once
// The state of one run that still lives in process-wide tables rather than in the run's
// services (RunServices, which the app or a test's harness owns and whose objects die with it):
// the native bridge's routes and helper (its helper threads may send until the process ends),
// the remote endpoints and the cached remote values, the global events, the shared values of
// the hub, the level statistics and the main screen's note of a win, whose static fields the
// game's code reads by name. A process runs the game once, but a test process runs it many
// times: each run (GameApp, or a test's harness) starts from, and leaves, a fresh launch's
// state by calling ResetRunState at both ends. The engine's own (the scenes, the clock, the
// preference store) goes with the engine.
//
// Left out on purpose, because they are the same for every run: the art and text-measure
// caches, the log, the sound bank, the data folder, the device language and the build switches the host chose before the run.
void ResetRunState();
