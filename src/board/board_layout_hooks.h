#pragma once
// Wires the board layout into a board controller: the stacks of every freshly built board
// or stage are placed by LayoutTubes, and once the board has been measured the game camera
// is fitted to it (board_fit.h), clear of the interface elements `bars` names.
#include "layout/board_fit.h"

class GameManager;
class Tube;

// The box a stack covers: its body and base, its key label under it, and the room above for
// a lifted block.
WorldBox StackBox(const Tube& tube);
// Every stack of the board, as the board stands once a stage has slid in.
WorldBox BoardBox(const GameManager& gm);

// The fitter of the board `gm` (null before InstallBoardLayout).
BoardFitter* FitterOf(const GameManager& gm);

void InstallBoardLayout(GameManager& gm, OverlayBarSource bars = {});
