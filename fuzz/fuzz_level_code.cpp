// The share-code reader: any text either is refused with a reason, or gives a valid level
// whose code is the text itself (blanks around it aside). Each input is read twice: as a code,
// and as the packed level behind a right checksum, which random text almost never has.
#include "board/level/level_code.h"
#include "board/level/level_code_bits.h"
#include "fuzz_support.h"

namespace {

void CheckOne(const std::string& code) {
  std::string why;
  const std::optional<LevelData> level = DecodeLevelCode(code, &why);
  if (!level) {
    FUZZ_CHECK(!why.empty(), "a refusal without a reason");
    return;
  }
  std::vector<std::string> problems;
  FUZZ_CHECK(CheckLevelData(*level, &problems), "a decoded level fails the level check");
  const std::optional<std::string> again = EncodeLevelCode(*level, &why);
  FUZZ_CHECK(again, "a decoded level has no code: " + why);
  const size_t first = code.find_first_not_of(" \t\r\n");
  const size_t last = code.find_last_not_of(" \t\r\n");
  FUZZ_CHECK(*again == code.substr(first, last - first + 1), "a level with two codes: " + *again);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietPrivateFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckOne(fuzz::Text(data, size));
  CheckOne(level_code::SealPayload(kLevelCodeVersion, std::vector<uint8_t>(data, data + size)));
  return 0;
}
