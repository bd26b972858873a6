#pragma once
// How blocks look by the player's choices: the block picture in the palette chosen, the
// colour symbol over it while symbols are on, and its selection aura and trail in the same
// palette. A block is dressed when it is made; changing a
// choice dresses every block in the scene again at once.
class Ball;
class GameManager;
class Tube;

namespace block_look {

// The picture and the symbol of one block by the current choices.
void Dress(Ball& ball);
// A curtain's medallion carries its colour's symbol too while symbols are on, so the
// colour it waits for reads by shape as the blocks do.
void DressCurtain(Tube& tube);
// Every block and curtain of the live scenes, and the board controller's per-colour pictures.
void Restyle();

}  // namespace block_look
