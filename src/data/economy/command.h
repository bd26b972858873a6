#pragma once
// How every economy command runs: a check over the player's data that changes nothing, then,
// only when it passes, the change and ONE save of the store. A command is a small value with
//   Refusal Check(const DataUser&) const;   // why it may not go ahead, or None
//   Outcome Apply(Kest_UserData&) const;    // the change itself, never saving
// and the caller runs it with Execute, which a screen can also ask beforehand with Allowed.
#include "data/economy/refusal.h"
#include "data/economy/wallet.h"
#include "data/kest_user_data.h"

namespace economy {

template <class Command>
Refusal Allowed(const Command& command, const Kest_UserData* store) {
  return store ? command.Check(store->dataUser) : Refusal::NoSaveStore;
}

template <class Command>
Outcome Execute(const Command& command, Kest_UserData* store) {
  const Refusal refusal = Allowed(command, store);
  if (refusal != Refusal::None) {
    wallet::LogRefusal(Command::kName, refusal);
    return Refused(refusal);
  }
  Outcome done = command.Apply(*store);
  store->SaveData();
  return done;
}

}  // namespace economy
