// The lives clock after loading: any saved lives and times, at any clock the command line
// allows, go through the refill, a lost level and unlimited minutes without overflow (the
// sanitizer stops at one) and leave 0 to 5 lives missing.
#include <cstring>

#include "data/data_user.h"
#include "data/save_text.h"
#include "engine/engine.h"
#include "fuzz_support.h"

namespace {
engine::Engine* clockEngine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietPrivateFolder();
  clockEngine = new engine::Engine;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first 12 bytes: the clock (0 to the end of year 9999, as --now) and the minutes
  // added; the rest is the saved DataUser.
  if (size < 12) return 0;
  uint64_t now = 0;
  int32_t minutes = 0;
  std::memcpy(&now, data, 8);
  std::memcpy(&minutes, data + 8, 4);
  clockEngine->SetClockOrigin(int64_t(now % 253402300800ULL), 0);
  const auto root = ParseSaveText(fuzz::Text(data + 12, size - 12), nullptr);
  if (!root) return 0;
  DataUser user;
  user.ParseFromText((*root)["DataUser"]);
  FUZZ_CHECK(user.mLives >= 0 && user.mLives <= DataUser::kMaxLives, std::to_string(user.mLives));
  user.CheckLive();
  user.LoseInGame();
  user.AddLivesByMinute(minutes);
  user.CheckLive();
  (void)user.GetLivesState();
  FUZZ_CHECK(user.mLives >= 0 && user.mLives <= DataUser::kMaxLives, std::to_string(user.mLives));
  return 0;
}
