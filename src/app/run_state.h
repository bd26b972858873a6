#pragma once
// The state of one run that lives in process-wide tables rather than in an object the run
// owns: the native bridge's routes and helper, the remote endpoints, the panels and the
// driver's hooks, the notices and the global events waiting for the player, the cached remote
// values and the shared values of the hub, the level statistics and the main screen's note of a win. A process runs the game once, but a test process
// runs it many times: each run (GameApp, or a test's harness) starts from, and leaves, a fresh
// launch's state by calling ResetRunState at both ends. The engine's own (the scenes, the
// clock, the preference store) goes with the engine.
//
// Left out on purpose, because they are the same for every run: the art and text-measure
// caches, the log, the sound bank, the data folder, the device language and the build switches the host chose before the run.
void ResetRunState();
