/*
 * Turns a level index into a one-time gift: the lesson's done mark, checked before the boosters
 * are added and set after, prevents a repeat.
 */
#include "data/booster_tutorial.h"

#include "data/kest_user_data.h"

namespace {

constexpr int32_t kGiftCount = 3;

}  // namespace

std::optional<TutorialType> GiveBoosterTutorialGift(int32_t levelIndex) {
  Kest_UserData* store = Kest_UserData::Instance();
  if (!store) return std::nullopt;
  DataUser& user = store->dataUser;
  const std::optional<TutorialType> lesson = BoosterLessonOf(levelIndex);
  if (!lesson) return std::nullopt;
  const TutorialType step = *lesson;
  if (store->dataTutorial.IsDone(step)) return std::nullopt;
  switch (step) {
    case TutorialType::IntroBack: user.AddBoosterBack(kGiftCount); break;
    case TutorialType::IntroKey: user.AddBoosterKey(kGiftCount); break;
    // Only IntroHidden (level index 4) lands here; a lesson added to BoosterLessonOf without its
    // own case would also give Hidden boosters.
    default: user.AddBoosterHidden(kGiftCount); break;
  }
  store->dataTutorial.DoneTutorial(step);  // saves the gift with the step
  return step;
}
