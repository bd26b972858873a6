#pragma once
// The "Studio" scene: a designer builds a level on the board as the game lays it out, with a
// live proof of what was built. Its session (the level, the edit history, the selection)
// outlives the scene, so a play-test in the "GamePlay" scene comes back to the same edit.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene.h"
#include "screens/studio/level_edits.h"

namespace studio {

// What a studio keeps while the scene comes and goes.
struct StudioSession {
  explicit StudioSession(StudioLevel start) : edits(std::move(start)) {}
  LevelEdits edits;
  std::filesystem::path file;  // where Save writes
  int stack = 0, layer = 0, slot = 0;
  int32_t color = 0;           // the palette's colour (a file colour id)
  std::string message;         // the last thing said to the designer
};

// The flags the catalogue gives a level number (hard list, special levels).
LevelFlags CatalogueFlags(int32_t levelNumber);

// Registers "Studio" (and the play-test's way back from "GamePlay"). The studio starts on
// `start`; `file` is where it saves.
void RegisterStudioScene(engine::SceneManager& scenes, StudioLevel start, std::filesystem::path file);

// The key that ends a play-test and goes back to the studio.
constexpr const char* kPlayTestReturnKey = "F5";

}  // namespace studio
