/*
 * Recognises a board from the number of its stacks and how many of them have each capacity, and
 * returns a shape name with one optional place per stack. ChooseTubeLayout counts the capacities
 * once and hands the census to the tests for that board size; the first test that holds names a
 * shape, which FromTable or Rows turns into positions. A board that no test matches keeps the
 * creation row, with all its places empty. No state is kept between calls, so the same capacities
 * and level index give the same layout to the game and the tools.
 */
#include "board/model/tube_layout_choice.h"

#include <algorithm>
#include <functional>

#include "engine/log.h"
#include "board/model/capacity_census.h"
#include "board/model/formula_shapes.h"

namespace {

// One entry of a board size's list of tests: the first that holds picks the shape.
struct Rule {
  std::function<bool(const CapacityCensus&)> holds;
  std::string name;
};

// "#a = x and #b = y ...": every listed capacity has exactly its count.
std::function<bool(const CapacityCensus&)> Counts(std::vector<std::pair<int32_t, int32_t>> wanted) {
  // Capacities that are not listed are not checked. The lists below need no such check, because
  // the counts in each add up to the board size it is tried on: {5, 5}, {1, 4}, {3, 1}, {2, 1} is
  // 5 + 4 + 1 + 1 = 11 stacks, which leaves no room for another capacity.
  return [wanted = std::move(wanted)](const CapacityCensus& c) {
    return std::all_of(wanted.begin(), wanted.end(), [&](auto w) { return c.Count(w.first) == w.second; });
  };
}

TubeLayout Named(std::string name, Placement positions) { return {std::move(name), std::move(positions)}; }

// Four shapes are computed by functions of their own, the others come from the tables. A name
// found in neither gives the creation row, and the returned name says so, so a caller can't tell
// it from a board that no rule matched.
TubeLayout FromTable(const std::string& name, const std::vector<int32_t>& capacities) {
  if (name == "LayoutTypeLv264") return Named(name, LayoutTypeLv264(capacities.size()));
  if (name == "LayoutTypeLv283") return Named(name, LayoutTypeLv283(capacities.size()));
  if (name == "LayoutTypeLv276") return Named(name, LayoutTypeLv276(capacities));
  if (name == "LayoutEdt1") return Named(name, LayoutEdt1(capacities.size()));
  const ShapeTable* table = FindShapeTable(name);
  return table ? Named(name, PlaceByTable(*table, capacities))
               : Named(TubeLayout::kCreationRow, Placement(capacities.size()));
}

// The first rule that holds, or nothing (the stacks keep the creation row).
TubeLayout FirstRule(const std::vector<Rule>& rules, const CapacityCensus& census,
                     const std::vector<int32_t>& capacities) {
  for (const Rule& r : rules)
    if (r.holds(census)) return FromTable(r.name, capacities);
  // Placement(n) is n empty entries, not an empty list: it still has one entry per stack, and
  // Moved() is false for it.
  return Named(TubeLayout::kCreationRow, Placement(capacities.size()));
}

// In every plan passed here the first numbers of the rows add up to the stack count, as 4 + 3 for
// seven stacks or 7 + 6 + 6 + 7 for 26. Keep that when changing a row.
TubeLayout Rows(std::string name, size_t n, std::vector<RowPlan> rows) {
  return Named(std::move(name), PlaceRows(n, rows));
}

TubeLayout Choose7(const CapacityCensus& c, const std::vector<int32_t>& caps) {
  if (c.Count(16) == 7) return FromTable("LayoutEdt1", caps);
  if (c.Count(8) == 3 && c.Count(3) == 4) return FromTable("LayoutType1", caps);
  if (c.Count(12) == 3 && c.Count(4) == 4) return FromTable("LayoutTypeLv54", caps);
  return Rows("Rows7", caps.size(), {{4, 2, 1.75f}, {3, 2, -3.75f}});
}

TubeLayout Choose8(const CapacityCensus& c, const std::vector<int32_t>& caps, int32_t mLevel) {
  engine::Log::Info("tube3slot: " + std::to_string(c.Count(3)));
  engine::Log::Info("tube12slot: " + std::to_string(c.Count(12)));
  if (c.Count(12) == 3 && c.Count(3) == 5) {
    engine::Log::Info("layout 69");
    return FromTable("LayoutTypeLv69", caps);
  }
  // Reached only when the 12 and 3 slot test has failed, so that mix gets its own shape on odd and
  // even levels alike. The index is zero-based: index 3, the fourth level, gives the ring and
  // index 4 the two rows.
  if (mLevel % 2 != 0) return FromTable("Ring", caps);
  return Rows("Rows8", caps.size(), {{4, 2, 1.5f}, {4, 2, -4.5f}});
}

TubeLayout Choose9(const CapacityCensus& c, const std::vector<int32_t>& caps) {
  if (c.Count(6) == 3 && c.Count(3) == 6) return FromTable("LayoutType2", caps);
  if (c.Count(6) == 9) return FromTable("Grid3x3", caps);
  // Any mix not caught above ends here, so nine stacks never fall through to the creation row.
  // Only the number passed to PlaceCross varies: 1.75 when all nine have five slots, 1.35
  // otherwise.
  return Named("Cross", PlaceCross(caps.size(), c.Count(5) == 9 ? 1.75f : 1.35f));
}

TubeLayout Choose10(const CapacityCensus& c, const std::vector<int32_t>& caps) {
  if (c.Count(6) == 6 && c.Count(3) == 4) return FromTable("LayoutTypeLv52", caps);
  if (c.Count(12) == 4 && c.Count(3) == 6) return FromTable("LayoutType4", caps);
  if (c.Count(8) == 7 && c.Count(2) == 3) return FromTable("LayoutTypeLv237", caps);
  if (c.Count(6) == 10) return Rows("Rows10Tall", caps.size(), {{5, 2, 2}, {5, 2, -6}});
  return Rows("Rows10", caps.size(), {{5, 2, 2}, {5, 2, -4}});
}

TubeLayout Choose11(const CapacityCensus& c, const std::vector<int32_t>& caps) {
  // Order matters for the last entry: it holds for any census, so it must stay last, and a rule
  // added after it would never be reached.
  const std::vector<Rule> rules = {
      {Counts({{5, 5}, {1, 4}, {3, 1}, {2, 1}}), "LayoutTypeLv257"},
      {Counts({{6, 9}, {4, 2}}), "LayoutTypeLv20"},
      {Counts({{8, 5}, {2, 1}, {1, 3}, {3, 2}}), "LayoutTypeLv79"},
      {Counts({{4, 8}, {2, 2}, {1, 1}}), "LayoutTypeLv88"},
      {Counts({{4, 11}}), "LayoutTypeLv279"},
      {[](const CapacityCensus&) { return true; }, "LayoutType3"},
  };
  return FirstRule(rules, c, caps);
}

TubeLayout Choose12(const CapacityCensus& c, const std::vector<int32_t>& caps, int32_t mLevel) {
  // Both conditions are needed: twelve four-slot stacks on any other level index go on to Rows12,
  // as does index 263 with another mix.
  if (mLevel == 263 && c.Count(4) == 12) return FromTable("LayoutTypeLv264", caps);
  if (c.Count(5) == 10 && c.Count(2) == 2) return FromTable("LayoutTypeLv51", caps);
  if (c.Count(10) == 6 && c.Count(3) == 6) return FromTable("LayoutType11", caps);
  return Rows("Rows12", caps.size(), {{6, 1.75f, 1.5f}, {6, 1.75f, -4.5f}});
}

TubeLayout Choose13(const CapacityCensus& c, const std::vector<int32_t>& caps) {
  const std::vector<Rule> before = {
      {Counts({{5, 10}, {1, 3}}), "LayoutTypeLv276"},
      {Counts({{8, 6}, {1, 6}, {4, 1}}), "LayoutTypeLv273"},
      {Counts({{4, 10}, {3, 2}, {2, 1}}), "LayoutType8"},
      {Counts({{4, 9}, {1, 1}, {2, 3}}), "LayoutType10"},
      {Counts({{4, 10}, {1, 3}}), "LayoutTypeLv61"},
  };
  TubeLayout chosen = FirstRule(before, c, caps);
  // The name is how FirstRule reports that nothing matched. Only then are the all-four-slot rows
  // and the last rule tried, and if those fail too the creation row is the final answer.
  if (chosen.name != TubeLayout::kCreationRow) return chosen;
  if (c.Count(4) == 13) return Rows("Rows13", caps.size(), {{6, 1.75f, 1.5f}, {7, 1.75f, -4.5f}});
  return FirstRule({{Counts({{5, 11}, {1, 2}}), "LayoutTypeLv225"}}, c, caps);
}

// Sizes with their own chooser never get here. An unlisted size, such as 5 or 17, gets an empty
// list, which FirstRule turns into the creation row.
std::vector<Rule> RulesFor(int32_t n) {
  switch (n) {
    case 6: return {{Counts({{10, 3}, {5, 2}, {2, 1}}), "LayoutTypeLv97"}};
    case 14:
      return {{Counts({{5, 8}, {1, 6}}), "LayoutType5"},
              {Counts({{3, 6}, {2, 2}, {1, 6}}), "LayoutType6"},
              {Counts({{8, 3}, {3, 1}, {1, 10}}), "LayoutTypeLv68"},
              {Counts({{5, 10}, {1, 4}}), "LayoutTypeLv210"}};
    case 15:
      return {{Counts({{3, 12}, {2, 3}}), "LayoutTypeLv60"},
              {Counts({{3, 14}, {2, 1}}), "LayoutTypeLv66"},
              {Counts({{4, 15}}), "LayoutTypeLv283"}};
    case 16:
      return {{Counts({{3, 14}, {1, 2}}), "LayoutType7"},
              {Counts({{5, 8}, {1, 6}, {3, 2}}), "LayoutType9"},
              {Counts({{1, 15}, {3, 1}}), "LayoutTypeLv59"}};
    case 18: return {{Counts({{1, 17}, {3, 1}}), "LayoutTypeLv239"}};
    default: return {};
  }
}

}  // namespace

bool TubeLayout::Moved() const {
  return std::any_of(positions.begin(), positions.end(), [](const auto& p) { return p.has_value(); });
}

TubeLayout ChooseTubeLayout(const std::vector<int32_t>& capacities, int32_t mLevel) {
  const CapacityCensus census(capacities);
  const size_t n = capacities.size();
  // Fewer than five stacks share one row whatever their capacities; the census is not consulted.
  if (n < 5) return Rows("Row", n, {{int32_t(n), 2, -1}});
  switch (n) {
    case 7: return Choose7(census, capacities);
    case 8: return Choose8(census, capacities, mLevel);
    case 9: return Choose9(census, capacities);
    case 10: return Choose10(census, capacities);
    case 11: return Choose11(census, capacities);
    case 12: return Choose12(census, capacities, mLevel);
    case 13: return Choose13(census, capacities);
    case 26: return Rows("Rows26", n, {{7, 2, 7}, {6, 2, 1}, {6, 2, -5}, {7, 2, -11}});
    default: return FirstRule(RulesFor(int32_t(n)), census, capacities);
  }
}

std::vector<float> StackHeightsOf(const TubeLayout& layout, size_t stacks) {
  std::vector<float> heights(stacks, 0.f);
  // Stops at the shorter of the two lengths, so stacks without an entry keep 0 and surplus entries
  // are ignored. Three stacks with places {y 1.5, nothing} give 1.5, 0, 0.
  for (size_t i = 0; i < layout.positions.size() && i < stacks; ++i)
    if (layout.positions[i]) heights[i] = layout.positions[i]->y;
  return heights;
}
