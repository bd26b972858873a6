#pragma once
// UiScrollLevel: the main screen's short strip of level markers. Marker i shows level number
// deltaLv + m + i, where m is the player's level index: with deltaLv 0 the first marker is the
// last level won and the second the level to play; after a win the strip starts one level
// back (deltaLv -1) and slides on.
#include <vector>

#include "engine/node.h"

class UiLevelElement;

class UiScrollLevel : public engine::Node {
 public:
  static constexpr float kSpacing = 300;  // interface units between markers, as the slides assume

  explicit UiScrollLevel(std::string name = "UiScrollLevel") : Node(std::move(name)) {}

  // Scene value: the markers, bottom first.
  std::vector<UiLevelElement*> elements;
  // True from the moment a drag moves the strip until the finger is lifted: the press that
  // dragged is no tap on the marker it ends on.
  bool dragMoved = false;

  void Initialize(int deltaLv);
  // The same with an explicit level index (the save store's when absent).
  void Initialize(int deltaLv, int levelIndex);
};
