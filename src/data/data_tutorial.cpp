/*
 * Writes, reads back and updates the array of lesson flags; a step is done only when its entry is
 * exactly 1, so any other value kept from a save reads as not done.
 */
#include "data/data_tutorial.h"

#include <limits>

#include "data/save_field_reader.h"
#include "data/save_text.h"
#include "engine/log.h"

std::string DataTutorial::Cv2String() const {
  return SaveObjectWriter().Array("mTutorialProgress", mTutorialProgress).Finish();
}

void DataTutorial::ParseFromText(const engine::JsonNode& node) {
  Kest_BaseDataContainer::ParseFromText(node);
  // The spare steps carry whatever they hold; only the kind of the text is checked.
  SaveFieldReader r(node, ContainerName());
  r.Array("mTutorialProgress", mTutorialProgress, std::numeric_limits<int32_t>::min(),
          std::numeric_limits<int32_t>::max());
  readProblems_ = r.Problems();
  for (const std::string& p : readProblems_) engine::Log::Warning("DataTutorial: in the save, " + p);
}

void DataTutorial::DoneTutorial(TutorialType type) {
  // A negative type becomes a huge size_t in the cast, so the one comparison with the size turns
  // away both ends.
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
