/*
 * Turns the progress array into one save entry and back, and marks or tests its elements. Only
 * marking a step asks for a save; loading and testing do not.
 */
#include "data/data_tutorial.h"

#include "data/save_text.h"
#include "engine/log.h"

std::string DataTutorial::Cv2String() const {
  return SaveObjectWriter().Array("mTutorialProgress", mTutorialProgress).Finish();
}

void DataTutorial::ParseFromText(const engine::JsonNode& node) {
  Kest_BaseDataContainer::ParseFromText(node);
  std::string problem;
  CvJsonToArr(node["mTutorialProgress"].AsString(), mTutorialProgress, &problem);
  if (!problem.empty()) engine::Log::Warning("DataTutorial: \"mTutorialProgress\" in the save: " + problem);
}

void DataTutorial::DoneTutorial(TutorialType type) {
  // A negative value becomes a huge size_t, so the one comparison below turns away both ends of
  // the range.
  size_t i = size_t(type);
  if (i >= mTutorialProgress.size()) {
    engine::Log::Warning("DataTutorial: no tutorial step " + std::to_string(int32_t(type)));
    return;
  }
  mTutorialProgress[i] = 1;
  SaveData();
}

bool DataTutorial::IsDone(TutorialType type) const {
  size_t i = size_t(type);
  return i < mTutorialProgress.size() && mTutorialProgress[i] == 1;
}
