#pragma once
// HintMarks: what a hint shows. The two stacks of the hinted move glow, the one to take from
// in gold and the one to drop on in green, each with an arrow over it; a hinted booster gets
// a glowing ring round its button. Cleared by the next move.
#include <string>
#include <vector>

#include "engine/node.h"

class Tube;

class HintMarks {
 public:
  void ShowMove(Tube* from, Tube* to);
  void ShowButton(engine::Node* button);
  void Clear();
  bool Shown() const { return !marks_.empty(); }
  // The names of the stacks or button marked, in order (for scripts and tests).
  const std::vector<std::string>& Marked() const { return marked_; }

 private:
  void MarkStack(Tube* tube, engine::Color glow, bool take);
  std::vector<engine::Weak<engine::Node>> marks_;
  std::vector<std::string> marked_;
};
