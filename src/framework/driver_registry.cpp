/*
 * Holds the hooks through which a scripted run asks the game for a stack's position, a move or a
 * state dump. The hooks live in one per-run HooksOfRun, reached through Locator, Player and
 * Sections, so setters and callers share the same state. Asking before anything is registered
 * gives an empty answer or a refusal.
 */
#include "framework/driver_registry.h"

#include "device/run_services.h"

namespace {

// The run's hooks: the board's and the dump's sections, registered by the scenes of the run.
struct HooksOfRun {
  DriverRegistry::StackLocator locator;
  DriverRegistry::MovePlayer player;
  std::map<std::string, DriverRegistry::DumpSection> sections;
};

HooksOfRun& OfRun() { return RunServices::Current().Own<HooksOfRun>(); }

}  // namespace

DriverRegistry::StackLocator& DriverRegistry::Locator() { return OfRun().locator; }

DriverRegistry::MovePlayer& DriverRegistry::Player() { return OfRun().player; }

std::map<std::string, DriverRegistry::DumpSection>& DriverRegistry::Sections() { return OfRun().sections; }

void DriverRegistry::SetStackLocator(StackLocator locator) { Locator() = std::move(locator); }

std::optional<engine::Vec3> DriverRegistry::LocateStack(int index) {
  // Calling an empty std::function throws, so a missing locator becomes nullopt.
  if (!Locator()) return std::nullopt;
  return Locator()(index);
}

void DriverRegistry::SetMovePlayer(MovePlayer player) { Player() = std::move(player); }

DriverRegistry::MoveReply DriverRegistry::PlayMove(const std::string& move) {
  if (!Player()) return {MoveReply::Status::Refused, "there is no board"};
  return Player()(move);
}

void DriverRegistry::SetDumpSection(const std::string& name, DumpSection section) {
  Sections()[name] = std::move(section);
}

void DriverRegistry::RemoveDumpSection(const std::string& name) { Sections().erase(name); }

nlohmann::json DriverRegistry::DumpSections() {
  nlohmann::json out = nlohmann::json::object();
  // Walks the live map, so a section must not remove itself while it runs.
  for (auto& [name, fn] : Sections())
    if (fn) out[name] = fn();
  return out;
}

void DriverRegistry::Clear() {
  Locator() = nullptr;
  Player() = nullptr;
  Sections().clear();
}
