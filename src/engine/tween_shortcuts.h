#pragma once
// Tweens of nodes and display parts, made on the current manager (Tweens()). Each one has
// its node as target, so destroying the node, DOKill(node) or Tweens().Kill(node) stops it.
// A null node gives a tween that changes nothing but still runs its time and callbacks, so
// a flow waiting on it carries on.
//
// Moves read and write only the axes they name, so that an x and a y tween of one node
// compose. Rotations are plain degrees about the view axis: 350 -> 10 turns the long way.
#include "engine/display.h"
#include "engine/node.h"
#include "engine/tween.h"

namespace engine {

// World position.
Tween& DOMove(Node* node, Vec3 to, float duration);
Tween& DOMoveX(Node* node, float to, float duration);
Tween& DOMoveY(Node* node, float to, float duration);
// Local position.
Tween& DOLocalMove(Node* node, Vec3 to, float duration);
Tween& DOLocalMoveX(Node* node, float to, float duration);
Tween& DOLocalMoveY(Node* node, float to, float duration);

Tween& DOScale(Node* node, Vec3 to, float duration);
Tween& DOScale(Node* node, float to, float duration);
Tween& DOLocalRotate(Node* node, float degrees, float duration);

// Jumps to a world (DOJump) or local (DOLocalJump) position.
Tween& DOJump(Node* node, Vec3 to, float power, int jumps, float duration);
Tween& DOLocalJump(Node* node, Vec3 to, float power, int jumps, float duration);

// Punches and shakes work on the local values and end where they started.
Tween& DOPunchPosition(Node* node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween& DOPunchScale(Node* node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween& DOPunchRotation(Node* node, float degrees, float duration, int vibrato = 10, float elasticity = 1);

Tween& DOShakePosition(Node* node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
// The same strength along x and y.
Tween& DOShakePosition(Node* node, float duration, float strength = 1, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);
// Only z counts: the rotation is about the view axis.
Tween& DOShakeRotation(Node* node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
Tween& DOShakeRotation(Node* node, float duration, float degrees = 90, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);
Tween& DOShakeScale(Node* node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween& DOShakeScale(Node* node, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

// Opacity and colour of display parts.
Tween& DOFade(Sprite* sprite, float alpha, float duration);
Tween& DOFade(Image* image, float alpha, float duration);
Tween& DOFade(TextLabel* label, float alpha, float duration);
Tween& DOFade(CanvasGroup* group, float alpha, float duration);
Tween& DOColor(Sprite* sprite, Color to, float duration);
Tween& DOColor(Image* image, Color to, float duration);
Tween& DOColor(TextLabel* label, Color to, float duration);
Tween& DOFillAmount(Image* image, float to, float duration);

// Kills or completes every tween of the node; returns how many.
int DOKill(Node* node, bool complete = false);
int DOComplete(Node* node);

}  // namespace engine
