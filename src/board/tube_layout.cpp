/*
 * Feeds the stacks' capacities to ChooseTubeLayout and moves stacks to the places it picks; the
 * Tube overload first gathers nodes and capacities.
 */
#include "board/tube_layout.h"

#include "board/tube.h"

TubeLayout LayoutTubes(const std::vector<engine::Node*>& tubes, const std::vector<int32_t>& capacities,
                       int32_t mLevel) {
  TubeLayout chosen = ChooseTubeLayout(capacities, mLevel);
  for (size_t i = 0; i < tubes.size() && i < chosen.positions.size(); ++i)
    if (tubes[i] && chosen.positions[i]) tubes[i]->SetLocalPosition(*chosen.positions[i]);
  return chosen;
}

TubeLayout LayoutTubes(const std::vector<Tube*>& tubes, int32_t mLevel) {
  std::vector<engine::Node*> nodes;
  std::vector<int32_t> capacities;
  for (Tube* t : tubes) {
    nodes.push_back(t);
    // A null stack still gets an entry, keeping both lists aligned by index.
    capacities.push_back(t ? t->maxBallCapacity : 0);
  }
  return LayoutTubes(nodes, capacities, mLevel);
}
