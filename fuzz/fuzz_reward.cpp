// Reward lists are taken whole or not at all: a list parses to elements that write back to
// the same list (up to the pieces after an amount, which are ignored), or to nothing.
#include "data/reward_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const RewardData reward(fuzz::Text(data, size));
  std::string written;
  for (const RewardElement& e : reward.mElements)
    written += (written.empty() ? "" : "-") + std::to_string(e.mId) + "," + std::to_string(e.mAmount);
  if (written.empty()) return 0;
  const RewardData again(written);
  FUZZ_CHECK(again.mElements == reward.mElements, written);
  return 0;
}
