// The level reader with its check: any text either is refused with a reason or gives a level
// within the format's limits that writes out and reads back as the same level.
#include "board/level/level_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietPrivateFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  const std::optional<LevelData> level = ParseLevelData(fuzz::Text(data, size), &why);
  if (!level) {
    FUZZ_CHECK(!why.empty(), "a refusal without a reason");
    return 0;
  }
  FUZZ_CHECK(!level->tubes.empty() && level->tubes.size() <= size_t(kMaxLevelTubes), why);
  for (const TubeData& t : level->tubes) {
    FUZZ_CHECK(t.layers.size() <= size_t(kMaxTubeLayers), "too many layers");
    for (const LayerData& l : t.layers) FUZZ_CHECK(l.ballIds.size() <= size_t(kMaxTubeCapacity), "too many blocks");
  }
  std::vector<std::string> problems;
  const bool valid = CheckLevelData(*level, &problems);
  FUZZ_CHECK(valid == problems.empty(), "the check's answer and its list disagree");

  const std::string written = SerializeLevelData(*level);
  const std::optional<LevelData> again = ParseLevelData(written, &why);
  FUZZ_CHECK(again, "a level that was read does not read back: " + why);
  FUZZ_CHECK(SerializeLevelData(*again) == written, written);
  return 0;
}
