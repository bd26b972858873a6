#pragma once
// Scripts drive a run line by line: taps, keys, waits, dumps and pictures. They double as
// replays in tests and as recordings of how to reach a screen.
//
//   tap I            tap stack I at the centre of its touch box
//   tapxy X Y        tap window pixel (X, Y), origin at the top left
//   move M           play a whole move on the board: "move 3 7" or "move 3>7" (the two taps
//                    on stacks 3 and 7), "move key", "move hidden", "move undo" (the board's
//                    boosters); waits while the board is still busy with the last one
//   button NAME      tap the interface button whose node is called NAME
//   key K            press a key: a character, or escape, return, space, backspace, tab,
//                    left, right, up, down, f1..f5
//   pad B            press and let go a gamepad button: a, b, x, y, start, back, lb, rb, up,
//                    down, left, right (the d-pad)
//   wait SECONDS     run the clock for that long
//   frames N         run N frames
//   dump             print the state as one JSON line on stdout
//   screenshot PATH  write a PNG of the current frame
//   # ...            a comment; blank lines are skipped
#include <optional>
#include <string>
#include <vector>

enum class ScriptOp { Tap, TapXY, Move, Button, Key, Pad, Wait, Frames, Dump, Screenshot };

struct ScriptCommand {
  ScriptOp op;
  int line = 0;
  int index = 0;        // Tap
  float x = 0, y = 0;   // TapXY
  int key = 0;          // Key; Pad: the engine's PadButton
  double seconds = 0;   // Wait
  int frames = 0;       // Frames
  std::string text;     // Button name, Screenshot path, Key as written, Move in its text form
};

// Scripts are small texts; a longer file is refused before it is read.
constexpr size_t kMaxScriptBytes = size_t(1) << 20;

// Parses a whole script. On a malformed line returns nothing and sets `error` to
// "line N: ..." so the run can stop before it starts. A line holding a control character
// (other than a tab) is malformed; the error quotes it with such bytes escaped ("\x00").
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string* error);

// The key code of a key name as scripts write it, or 0.
int KeyCodeFromName(const std::string& name);
// The engine's PadButton of a pad button name as scripts write it, or -1.
int PadButtonFromName(const std::string& name);
