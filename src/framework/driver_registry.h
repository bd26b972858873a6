#pragma once
// What a scripted run (and the tests) can ask of the running game without knowing its
// scenes: where stack I sits on screen, and the sections of a state dump. Scenes register
// here while they are up and unregister when they go.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math.h"

class DriverRegistry {
 public:
  using StackLocator = std::function<std::optional<engine::Vec3>(int index)>;
  using DumpSection = std::function<nlohmann::json()>;
  // What the board made of a move a script asked for: played, not now (something is still
  // moving; a later frame may take it), or refused with the reason.
  struct MoveReply {
    enum class Status { Played, Busy, Refused } status = Status::Refused;
    std::string why;
  };
  // Plays one move given in its text form ("3>7", "key", "hidden", "undo").
  using MovePlayer = std::function<MoveReply(const std::string& move)>;

  // World point of the centre of stack `index`'s touch box.
  static void SetStackLocator(StackLocator locator);
  static std::optional<engine::Vec3> LocateStack(int index);

  static void SetMovePlayer(MovePlayer player);
  // Refused ("there is no board") while no board is up.
  static MoveReply PlayMove(const std::string& move);

  static void SetDumpSection(const std::string& name, DumpSection section);
  static void RemoveDumpSection(const std::string& name);
  // Every registered section, by name.
  static nlohmann::json DumpSections();

  static void Clear();

 private:
  static StackLocator& Locator();
  static MovePlayer& Player();
  static std::map<std::string, DumpSection>& Sections();
};
