#pragma once
// The block template: builds a Ball with every display part (picture, hidden cover, outline
// and aura, ice overlay, done effect, sorting group) as child nodes, for one colour.
#include <memory>

#include "board/ball.h"
#include "engine/node.h"
#include "engine/particles.h"

// A new block of colour `colorId` (0..13) under `parent` (null: no block). Its picture is
// the colour's block picture already; the board loader still calls SetSprite with
// GameManager's list, which also gives the block its trail effect.
//
// A board holds hundreds of blocks and most never need their outline, cover, ice or done
// effect, so a new block carries only its picture; Ball builds the other parts with the
// functions below the first time it shows them.
Ball* CreateBall(engine::Node* parent, int colorId);

// The block template's parts, each built once into the block's fields.
void AddBallOutline(Ball& ball);     // objOutline with auraLayer and the ring, hidden
void AddBallCover(Ball& ball);       // hiddenLayer, hidden
void AddBallIce(Ball& ball);         // objIce, hidden
void AddBallDoneEffect(Ball& ball);  // fxDone

// The trail effect of a colour: a detached node whose particles only flow while the block
// moves, as a trail does.
std::unique_ptr<engine::Node> CreateBallTrail(int colorId);
// A trail's colours for a block of `colorId` in the palette the player chose.
void ColourBallTrail(engine::ParticleBurst& trail, int colorId);
