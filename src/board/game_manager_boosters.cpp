// The Key and Hidden boosters as the model plays them, and what a finished layer set off in
// the model shown on the board: curtains of its colour open and the neighbours' leaves fall.
#include "board/game_manager.h"
#include "board/tube.h"
#include "engine/log.h"
#include "framework/sound_manager.h"

bool GameManager::FindLockerAndOpen() { return Apply(board::Move::Key()).status == PlayReply::Status::Played; }

bool GameManager::OpenHidden() { return Apply(board::Move::Hidden()).status == PlayReply::Status::Played; }

// The rules choose the lock and change position_ first; a negative index means none was opened, so
// nothing is shown or counted.
bool GameManager::PlayKey() {
  if (!rules_) return false;
  const int opened = rules_->UseKey(position_);
  if (opened < 0) return false;
  tubes[size_t(opened)]->OpenLocker();
  MovePlayed(board::Move::Key());
  return true;
}

bool GameManager::PlayHidden() {
  board::Events events;
  if (!rules_ || !rules_->UseHidden(position_, &events)) return false;
  // The model has already uncovered these slots; the loop only makes the stacks show it.
  for (const board::Event& e : events)
    if (e.kind == board::EventKind::CoverRemoved) tubes[size_t(e.stack)]->UncoverSlot(e.slot, true);
  // Unlike a Key, this reaches onMovePlayed without adding to movesMade.
  MovePlayed(board::Move::Hidden());
  return true;
}

bool GameManager::FindCurtainAndOpen(int32_t idBall, const board::Events& effects) {
  engine::Log::Info("use_curtain");
  bool any = false;
  // OpenCurtain stands left of the ||, so each matching stack opens even after an earlier one
  // returned true.
  for (const board::Event& e : effects)
    if (e.kind == board::EventKind::CurtainOpened && e.color == idBall && e.stack >= 0 && size_t(e.stack) < tubes.size())
      any = tubes[size_t(e.stack)]->OpenCurtain() || any;
  return any;
}

bool GameManager::FindMappleAndOpen(Tube* rTube, const board::Events& effects) {
  engine::Log::Info("use_mapple");
  // LeavesFell names the finishing stack in e.other and the one losing leaves in e.stack: with
  // finisher 2, an event of stack 3 and other 2 opens stack 3.
  const int32_t finisher = IndexOf(rTube);
  bool any = false;
  for (const board::Event& e : effects)
    if (e.kind == board::EventKind::LeavesFell && e.other == finisher && e.stack >= 0 && size_t(e.stack) < tubes.size())
      any = tubes[size_t(e.stack)]->OpenMapple() || any;
  // One sound, however many stacks opened.
  if (any) PlaySfx(SoundName::Mapple, GM_SoundManager::PlayType::Single);
  return any;
}
