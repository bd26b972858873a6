#pragma once
// What must hold after every step of a soak, whatever the player did: one scene up with a
// name; the popup list without a panel twice; the player's counts in the ranges the game
// plays (level, gold, lives, boosters); and, while the board is at rest, every stack showing
// the model's cell. Each check answers the first fault it finds, or nothing.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace soak_checks {

// On the state dump of the frame just run.
std::optional<std::string> CheckDump(const nlohmann::json& dump);
// On the live board, when there is one and it is at rest.
std::optional<std::string> CheckBoardAtRest();
// Error lines that a session may log without a fault (a refused tap, a missing advert).
bool ExpectedError(const std::string& line);

}  // namespace soak_checks
