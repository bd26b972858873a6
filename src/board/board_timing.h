#pragma once
// What the view's last board change took, as the motion settings made it: the numbers the
// state dump shows so that a script or a test can check the speed and reduce-motion choices
// without looking at pictures. Written by the view only; the rules never read it.
#include <cstdint>

struct BoardTiming {
  // Seconds between two blocks of the last move leaving (or, for undo, coming back).
  float betweenBlocks = 0;
  // The longest flight of a block in the last move, and how many legs it took (three: up,
  // across, down; one: the short slide of reduce motion).
  float flightSeconds = 0;
  int32_t flightLegs = 0;
  // From the start of the last move until its last block rested in its slot (-1 while one
  // still flies).
  float settleSeconds = 0;
  // Picked-up blocks that shook, since this board controller started.
  int32_t shakes = 0;
  // Counts the moves shown, so that a move's late settling does not overwrite the next one's.
  int32_t moveNumber = 0;

  // A move starts: what the last one measured is forgotten.
  void StartMove(float between) {
    betweenBlocks = between;
    flightSeconds = 0;
    flightLegs = 0;
    settleSeconds = -1;
    ++moveNumber;
  }
  void Flight(float seconds, int32_t legs) {
    if (seconds >= flightSeconds) {
      flightSeconds = seconds;
      flightLegs = legs;
    }
  }
};
