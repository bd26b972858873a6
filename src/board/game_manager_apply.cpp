// The one road every move takes into the model. A tap that pours, a script's or a replay's
// move, keyboard play, the best-solution watch and the boosters all arrive at Apply; the
// rules check the move on the one position and change it, and the stacks are then shown
// what changed. Nothing else writes the position.
#include <algorithm>

#include "board/game_manager.h"
#include "board/model/move_text.h"
#include "board/tube.h"
#include "framework/driver_registry.h"

namespace {

using Reply = GameManager::PlayReply;

Reply Busy(std::string why) { return {Reply::Status::Busy, std::move(why)}; }
Reply Refused(std::string why) { return {Reply::Status::Refused, std::move(why)}; }
Reply Played() { return {Reply::Status::Played, {}}; }
Reply PlayedIf(bool done, const char* why) { return done ? Played() : Refused(why); }

}  // namespace

GameManager::PlayReply GameManager::Apply(const board::Move& move, Road road) {
  switch (move.kind) {
    case board::MoveKind::Key: return PlayedIf(PlayKey(), "no lock is left to open");
    case board::MoveKind::Hidden: return PlayedIf(PlayHidden(), "no block is left covered");
    case board::MoveKind::Undo: return PlayedIf(PlayUndo(), "there is no move to take back");
    case board::MoveKind::Pour: return ApplyPour(move, road);
  }
  return Refused("unknown move");
}

GameManager::PlayReply GameManager::PlayMove(const board::Move& move) {
  if (move.kind == board::MoveKind::Undo) {
    if (mGameState != GameState::Play) return Refused("the board is not in play");
    if (isMoving) return Busy("a move is running");
  }
  return Apply(move, Road::Whole);
}

GameManager::PlayReply GameManager::ApplyPour(const board::Move& move, Road road) {
  // The player's second tap: the rules have just said the held run pours onto `move.to`.
  if (road == Road::Tap) {
    if (held_.Empty() || held_.from != move.from) return Refused("no run of stack " + std::to_string(move.from) + " is held");
    return PourHeld(move.to);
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
  // A move that would do nothing is refused before any tap, so the board stays as it was.
  if (rules_->PickUp(position_, move.from) == 0) return Refused("stack " + std::to_string(move.from) + " gives nothing");
  if (rules_->MoveSize(position_, move.from, move.to) == 0)
    return Refused("stack " + std::to_string(move.to) + " takes nothing from stack " + std::to_string(move.from));
  // A run still picked up goes back first, as a tap on empty space puts it back.
  if (!held_.Empty()) TapTube(nullptr);
  const size_t movesBefore = moveHistory.size();
  if (!TapTube(from)) return Refused("the tap on stack " + std::to_string(move.from) + " was refused");
  TapTube(to);  // its pour comes back here as the Tap road
  if (moveHistory.size() == movesBefore) return Refused("the taps on stacks " + board::FormatMove(move) + " moved nothing");
  return Played();
}

GameManager::PlayReply GameManager::PourHeld(int32_t to) {
  const board::Selection held = held_;
  const bool onBoard = to >= 0 && size_t(to) < tubes.size() && to != held.from;
  const int blocks = rules_ && onBoard ? rules_->Movable(position_, held.from, held.count, held.color, to) : 0;
  if (blocks <= 0) return Refused("the run held does not go onto stack " + std::to_string(to));
  Tube* source = tubes[size_t(held.from)];
  Tube* destination = tubes[size_t(to)];
  // The lifted blocks that fly are the top ones, highest slot first; the rest drop back.
  std::vector<Ball*> run = selectedBalls;
  auto& layer = source->ballsInTube();
  auto slotOf = [&](Ball* b) { return std::find(layer.begin(), layer.end(), b) - layer.begin(); };
  std::stable_sort(run.begin(), run.end(), [&](Ball* a, Ball* b) { return slotOf(a) > slotOf(b); });
  std::vector<Ball*> moving(run.begin(), run.begin() + std::min<size_t>(size_t(blocks), run.size()));
  std::vector<Ball*> staying(run.begin() + std::ptrdiff_t(moving.size()), run.end());
  Move record{moving, source, destination, {}};
  board::Events events;
  rules_->ApplyKnown(position_, held.from, to, blocks, held.color, &events, &record.undo);
  moveHistory.push_back(std::move(record));
  selectedBalls.clear();
  ClearHeld();
  MovePlayed(board::Move::Pour(held.from, to));
  if (!staying.empty()) {
    LowerAll(staying);
    source->ReloadPosition(true, true);
  }
  StartCoroutine(MoveBallsSequentially(std::move(moving), source, destination, std::move(events)));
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
  // The moves a level counts, as the solver counts them: a pour and a Key use count one each.
  if (move.kind == board::MoveKind::Pour || move.kind == board::MoveKind::Key) CountMove();
  if (onMovePlayed) onMovePlayed(move);
}
