/*
 * Builds ready-made tweens for nodes and the things drawn with them, so callers need not write
 * getters and setters. Each DO function wraps the object's raw pointer in a pair of closures,
 * hands them to the current manager through Tweens(), and tags the new tween with that object as
 * its target. The small helpers above the public functions share that work and the null check,
 * which yields an idle tween instead of a failure. DOKill and DOComplete look tweens up by the
 * same target, so one call reaches moves, fades and shakes alike. The closures never check the
 * pointer again, so a tween must be killed before its object goes away.
 */
#include "engine/tween_shortcuts.h"

namespace engine {
namespace {

// Sprites, images, labels and groups convert to Node* before the address becomes a const void*.
// The manager compares bare addresses, so a fade made through a Sprite* and a DOKill through a
// Node* must both pass through here to be sure of matching.
const void* TargetOf(const Node* node) { return node; }

// Runs its time and callbacks, touching nothing.
Tween& Idle(float duration) {
  // The typed empty functions select the float overload of To. The tween still lasts `duration`
  // seconds, so a sequence built around a null object keeps its timing and its callbacks. No
  // target is set, so killing by object does not find it.
  return Tweens().To(std::function<float()>(), std::function<void(float)>(), 0.f, duration);
}

// The node's destructor kills by this target, which is what keeps the raw pointer in the closures
// from being used after the node is gone.
Tween& Targeted(Tween& tween, const Node* node) { return tween.SetTarget(TargetOf(node)); }

// `get` and `set` are plain function pointers, so the lambdas given for them cannot capture
// anything; that is why the node is passed in on every call.
Tween& AxisTween(Node* node, float to, float duration, float (*get)(Node*), void (*set)(Node*, float)) {
  if (!node) return Idle(duration);
  return Targeted(Tweens().To([node, get] { return get(node); }, [node, set](float v) { set(node, v); }, to, duration),
                  node);
}

// Only stores the pointer and reads the node when the tween calls it, so callers may build it
// before the null check in VectorTween, PunchOf or ShakeOf.
std::function<Vec3()> LocalPositionOf(Node* node) {
  return [node] { return node->LocalPosition(); };
}
std::function<void(Vec3)> SetLocalPositionOf(Node* node) {
  return [node](Vec3 v) { node->SetLocalPosition(v); };
}
std::function<Vec3()> LocalScaleOf(Node* node) {
  return [node] { return node->LocalScale(); };
}
std::function<void(Vec3)> SetLocalScaleOf(Node* node) {
  return [node](Vec3 v) { node->SetLocalScale(v); };
}
// The rotation as the z of a vector, so punches and shakes of all three kinds share a shape.
std::function<Vec3()> RotationOf(Node* node) {
  return [node] { return Vec3{0, 0, node->LocalRotation()}; };
}
std::function<void(Vec3)> SetRotationOf(Node* node) {
  // Only z reaches the node; x and y are dropped.
  return [node](Vec3 v) { node->SetLocalRotation(v.z); };
}

Tween& VectorTween(Node* node, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration) {
  if (!node) return Idle(duration);
  return Targeted(Tweens().To(std::move(get), std::move(set), to, duration), node);
}

Tween& PunchOf(Node* node, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float duration,
               int vibrato, float elasticity) {
  if (!node) return Idle(duration);
  return Targeted(Tweens().Punch(std::move(get), std::move(set), punch, duration, vibrato, elasticity), node);
}

Tween& ShakeOf(Node* node, std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, Vec3 strength,
               int vibrato, float randomness, bool fadeOut) {
  if (!node) return Idle(duration);
  return Targeted(Tweens().Shake(std::move(get), std::move(set), duration, strength, vibrato, randomness, fadeOut),
                  node);
}

// Fades keep the colour and move only the alpha, so a colour tween can run alongside.
template <class Part>
Tween& FadeOf(Part* part, float alpha, float duration) {
  if (!part) return Idle(duration);
  return Targeted(Tweens().To([part] { return part->color.a; }, [part](float a) { part->color.a = a; }, alpha,
                              duration),
                  part);
}

// Part needs a `color` member and must convert to const Node*, or Targeted will not accept it.
template <class Part>
Tween& ColorOf(Part* part, Color to, float duration) {
  if (!part) return Idle(duration);
  return Targeted(Tweens().To([part] { return part->color; }, [part](Color c) { part->color = c; }, to, duration),
                  part);
}

}  // namespace

Tween& DOMove(Node* node, Vec3 to, float duration) {
  return VectorTween(node, [node] { return node->WorldPosition(); },
                     [node](Vec3 v) { node->SetWorldPosition(v); }, to, duration);
}

Tween& DOMoveX(Node* node, float to, float duration) {
  return AxisTween(node, to, duration, [](Node* n) { return n->WorldPosition().x; },
                   [](Node* n, float v) {
                     // Read afresh at each step, so y and z keep whatever other code or a DOMoveY
                     // running alongside has given them. Capturing the position once would undo
                     // those changes.
                     Vec3 p = n->WorldPosition();
                     p.x = v;
                     n->SetWorldPosition(p);
                   });
}

Tween& DOMoveY(Node* node, float to, float duration) {
  return AxisTween(node, to, duration, [](Node* n) { return n->WorldPosition().y; },
                   [](Node* n, float v) {
                     Vec3 p = n->WorldPosition();
                     p.y = v;
                     n->SetWorldPosition(p);
                   });
}

Tween& DOLocalMove(Node* node, Vec3 to, float duration) {
  return VectorTween(node, LocalPositionOf(node), SetLocalPositionOf(node), to, duration);
}

Tween& DOLocalMoveX(Node* node, float to, float duration) {
  return AxisTween(node, to, duration, [](Node* n) { return n->LocalPosition().x; },
                   [](Node* n, float v) {
                     Vec3 p = n->LocalPosition();
                     p.x = v;
                     n->SetLocalPosition(p);
                   });
}

Tween& DOLocalMoveY(Node* node, float to, float duration) {
  return AxisTween(node, to, duration, [](Node* n) { return n->LocalPosition().y; },
                   [](Node* n, float v) {
                     Vec3 p = n->LocalPosition();
                     p.y = v;
                     n->SetLocalPosition(p);
                   });
}

Tween& DOScale(Node* node, Vec3 to, float duration) {
  return VectorTween(node, LocalScaleOf(node), SetLocalScaleOf(node), to, duration);
}

// Scales z as well: 1.5 becomes (1.5, 1.5, 1.5).
Tween& DOScale(Node* node, float to, float duration) { return DOScale(node, Vec3{to, to, to}, duration); }

// Nothing here wraps the angle: if LocalRotation() reads 350 and `degrees` is 10, the node turns
// back through 340 degrees rather than on through 20.
Tween& DOLocalRotate(Node* node, float degrees, float duration) {
  return AxisTween(node, degrees, duration, [](Node* n) { return n->LocalRotation(); },
                   [](Node* n, float v) { n->SetLocalRotation(v); });
}

Tween& DOJump(Node* node, Vec3 to, float power, int jumps, float duration) {
  if (!node) return Idle(duration);
  return Targeted(Tweens().Jump([node] { return node->WorldPosition(); },
                                [node](Vec3 v) { node->SetWorldPosition(v); }, to, power, jumps, duration),
                  node);
}

Tween& DOLocalJump(Node* node, Vec3 to, float power, int jumps, float duration) {
  if (!node) return Idle(duration);
  return Targeted(Tweens().Jump(LocalPositionOf(node), SetLocalPositionOf(node), to, power, jumps, duration), node);
}

// `punch` is an offset, not a destination: a node at (1, 0, 0) punched by (0, 3, 0) springs
// towards (1, 3, 0) and ends at (1, 0, 0).
Tween& DOPunchPosition(Node* node, Vec3 punch, float duration, int vibrato, float elasticity) {
  return PunchOf(node, LocalPositionOf(node), SetLocalPositionOf(node), punch, duration, vibrato, elasticity);
}

Tween& DOPunchScale(Node* node, Vec3 punch, float duration, int vibrato, float elasticity) {
  return PunchOf(node, LocalScaleOf(node), SetLocalScaleOf(node), punch, duration, vibrato, elasticity);
}

Tween& DOPunchRotation(Node* node, float degrees, float duration, int vibrato, float elasticity) {
  return PunchOf(node, RotationOf(node), SetRotationOf(node), {0, 0, degrees}, duration, vibrato, elasticity);
}

// The resting place is the position read when the tween starts. A shake started while another is
// running takes the displaced position as its own, so complete the earlier one first if the node
// must return to its true place.
Tween& DOShakePosition(Node* node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeOf(node, LocalPositionOf(node), SetLocalPositionOf(node), duration, strength, vibrato, randomness,
                 fadeOut);
}

// Shakes in the plane: 5 becomes (5, 5, 0), leaving z at its start value.
Tween& DOShakePosition(Node* node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return DOShakePosition(node, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

// Only strength.z counts: (5, 5, 20) shakes by up to 20 degrees.
Tween& DOShakeRotation(Node* node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeOf(node, RotationOf(node), SetRotationOf(node), duration, {0, 0, strength.z}, vibrato, randomness,
                 fadeOut);
}

Tween& DOShakeRotation(Node* node, float duration, float degrees, int vibrato, float randomness, bool fadeOut) {
  return DOShakeRotation(node, duration, Vec3{0, 0, degrees}, vibrato, randomness, fadeOut);
}

Tween& DOShakeScale(Node* node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeOf(node, LocalScaleOf(node), SetLocalScaleOf(node), duration, strength, vibrato, randomness, fadeOut);
}

// Unlike the single-number DOScale, this leaves z alone.
Tween& DOShakeScale(Node* node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return DOShakeScale(node, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

Tween& DOFade(Sprite* sprite, float alpha, float duration) { return FadeOf(sprite, alpha, duration); }
Tween& DOFade(Image* image, float alpha, float duration) { return FadeOf(image, alpha, duration); }
Tween& DOFade(TextLabel* label, float alpha, float duration) { return FadeOf(label, alpha, duration); }

// A group keeps its alpha in a field of its own rather than in a colour, so FadeOf does not fit.
Tween& DOFade(CanvasGroup* group, float alpha, float duration) {
  if (!group) return Idle(duration);
  return Targeted(Tweens().To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
                              duration),
                  group);
}

Tween& DOColor(Sprite* sprite, Color to, float duration) { return ColorOf(sprite, to, duration); }
Tween& DOColor(Image* image, Color to, float duration) { return ColorOf(image, to, duration); }
Tween& DOColor(TextLabel* label, Color to, float duration) { return ColorOf(label, to, duration); }

Tween& DOFillAmount(Image* image, float to, float duration) {
  if (!image) return Idle(duration);
  // Only the end value is clamped, so 1.4 becomes 1; the setter stores whatever the tween hands
  // it.
  return Targeted(Tweens().To([image] { return image->fillAmount; }, [image](float v) { image->fillAmount = v; },
                              Clamp01(to), duration),
                  image);
}

// Takes every tween on the node, whatever it animates, including those inside sequences. To stop
// just one, keep a TweenHandle to it instead.
int DOKill(Node* node, bool complete) { return Tweens().Kill(TargetOf(node), complete); }
int DOComplete(Node* node) { return Tweens().Complete(TargetOf(node)); }

}  // namespace engine
