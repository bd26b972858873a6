#pragma once
// The signals that ask a run to end — SIGTERM (a session closing, a service manager),
// SIGHUP (the terminal went away) and SIGINT (Ctrl+C) — end it as the player's quit does:
// the frame loop sees the request at its next turn and leaves through its normal way out,
// so the saves are flushed and the services stopped in order, and the run exits 0.
//
// The handler only sets a flag (all a signal handler may safely do); nothing else runs on
// the signal's stack.

// Installs the handlers for the three signals; again is harmless. Call it once the window
// system is up, which may install handlers of its own.
void InstallStopSignals();

// The signal number that asked the run to end, or 0.
int StopSignalReceived();

// Forgets a request (a test that raised one and checked it).
void ClearStopSignal();
