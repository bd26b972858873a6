// A whole move asked for at once (a script, a replay, keyboard play): a pour is the two taps
// a player makes, through the same tap entry point; the boosters are the board's own
// operations (a booster bought or spent is the game screen's business, not the board's).
#include "board/game_manager.h"
#include "board/tube.h"
#include "framework/driver_registry.h"

namespace {

using Reply = GameManager::PlayReply;

Reply Busy(std::string why) { return {Reply::Status::Busy, std::move(why)}; }
Reply Refused(std::string why) { return {Reply::Status::Refused, std::move(why)}; }
Reply Played() { return {Reply::Status::Played, {}}; }

}  // namespace

GameManager::PlayReply GameManager::PlayMove(const board::Move& move) {
  switch (move.kind) {
    case board::MoveKind::Key:
      return FindLockerAndOpen() ? Played() : Refused("no lock is left to open");
    case board::MoveKind::Hidden:
      return OpenHidden() ? Played() : Refused("no block is left covered");
    case board::MoveKind::Undo:
      if (mGameState != GameState::Play) return Refused("the board is not in play");
      if (isMoving) return Busy("a move is running");
      return UndoLastMove() ? Played() : Refused("there is no move to take back");
    case board::MoveKind::Pour: break;
  }
  const int count = int(tubes.size());
  if (move.from < 0 || move.from >= count || move.to < 0 || move.to >= count)
    return Refused("the board has stacks 0 to " + std::to_string(count - 1));
  if (move.from == move.to) return Refused("a move needs two different stacks");
  if (!HasModel()) return Refused("the board cannot be played");
  if (mGameState != GameState::Play) return Refused("the board is not in play");
  if (!AcceptsTaps()) return Busy("the board takes no taps yet");
  Tube* from = tubes[size_t(move.from)];
  Tube* to = tubes[size_t(move.to)];
  if (from->isTransitionLayering || to->isTransitionLayering) return Busy("a stack is changing layers");
  // A run still picked up goes back first, as a tap on empty space puts it back.
  if (!selectedBalls.empty()) TapTube(nullptr);
  const size_t movesBefore = moveHistory.size();
  if (!TapTube(from)) return Refused("the tap on stack " + std::to_string(move.from) + " was refused");
  if (selectedBalls.empty()) return Refused("stack " + std::to_string(move.from) + " gives nothing");
  TapTube(to);
  if (moveHistory.size() == movesBefore)
    return Refused("stack " + std::to_string(move.to) + " takes nothing from stack " + std::to_string(move.from));
  return Played();
}

void GameManager::RegisterMovePlayer() {
  DriverRegistry::SetMovePlayer([this](const std::string& text) {
    board::Move move;
    if (!board::ParseMove(text, move)) return PlayReply{PlayReply::Status::Refused, "\"" + text + "\" is not a move"};
    return PlayMove(move);
  });
}

void GameManager::MovePlayed(const board::Move& move) {
  if (onMovePlayed) onMovePlayed(move);
}
