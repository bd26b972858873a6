#pragma once
// Small helpers shared by the stack's sources (tube*.cpp). Not for use outside the board.
#include <functional>
#include <string>
#include <vector>

#include "board/game_manager.h"
#include "engine/display.h"
#include "engine/node.h"
#include "engine/tween_shortcuts.h"
#include "framework/motion_settings.h"

namespace tube_detail {

// A stack's animation of `seconds` at 1x, at the player's game speed.
inline float Paced(float seconds) { return MotionSettings::Board(seconds); }
// A wait in a stack's routine, kept in double: a float tenth is a hair over the clock's six
// frames and would cost each wait a frame.
inline double PacedWait(double seconds) { return MotionSettings::Board(seconds); }

// A stack may be built without a board controller (tests, tools): colours then convert
// with the plain table and the per-colour pictures are absent.
inline int32_t ConvertColor(const GameManager* gm, int32_t fileId) {
  if (gm) return gm->ConvertId(fileId);
  return ConvertFileColorId(fileId);
}

// The entry of a per-colour list, or no picture when the list is short: a bad colour in a
// level file costs a picture, never the board.
inline engine::ArtRef ArtAt(const std::vector<engine::ArtRef>& list, int32_t index) {
  if (index < 0 || index >= int32_t(list.size())) return nullptr;
  return list[size_t(index)];
}

// The named per-colour list of the board controller, or an empty one without a controller.
inline const std::vector<engine::ArtRef>& ColorList(const GameManager* gm,
                                                    std::vector<engine::ArtRef> GameManager::*list) {
  static const std::vector<engine::ArtRef> kNone;
  if (gm) return gm->*list;
  return kNone;
}

inline void SetShown(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

inline bool IsShown(const engine::Node* node) { return node && node->ActiveSelf(); }

// Swaps a picture only when there is one to show, so a missing list entry keeps the old look.
inline void SetArt(engine::Sprite* sprite, const engine::ArtRef& art) {
  if (sprite && art) sprite->art = art;
}

inline void SetHeight(engine::Node* node, float height) {
  if (node) node->size.y = height;
}

inline void SetLocalPos(engine::Node* node, engine::Vec3 p) {
  if (node) node->SetLocalPosition(p);
}

// Parts such as the spawner head or the storage frame are groups of pictures: fading the
// part fades every picture in it.
inline void ForEachSprite(engine::Node* node, const std::function<void(engine::Sprite&)>& fn) {
  if (!node) return;
  if (auto* s = dynamic_cast<engine::Sprite*>(node)) fn(*s);
  node->ForEachDescendant([&](engine::Node& n) {
    if (auto* s = dynamic_cast<engine::Sprite*>(&n)) fn(*s);
  });
}

inline void FadeSprites(engine::Node* node, float alpha, float duration) {
  ForEachSprite(node, [&](engine::Sprite& s) {
    engine::DOKill(&s);
    engine::DOFade(&s, alpha, Paced(duration));
  });
}

}  // namespace tube_detail
