#pragma once
// DataTutorial: which one-time lessons are done. The second container of the save store.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/kest_base_data_container.h"

// Indices into mTutorialProgress; 7 to 10 are spare and kept as they are.
enum class TutorialType : int32_t {
  First = 0,
  IntroBack = 1,
  IntroHidden = 2,
  IntroKey = 3,
  Stt = 4,
  UnlockPass = 5,
  UnlockQuest = 6,
};

class DataTutorial : public Kest_BaseDataContainer {
 public:
  std::array<int32_t, 11> mTutorialProgress{};  // 1 = done

  std::string_view ContainerName() const override { return "DataTutorial"; }
  std::string Cv2String() const override;
  void ParseFromText(const engine::JsonNode& node) override;

  // Marks the step done and saves.
  void DoneTutorial(TutorialType type);
  bool IsDone(TutorialType type) const;
};
