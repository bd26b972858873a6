/*
 * Hands each marker its level number and the level to play: with deltaLv 0 and index 5, markers
 * get 5, 6, 7 and levelMax 6.
 */
#include "screens/main/ui_scroll_level.h"

#include "data/kest_user_data.h"
#include "screens/main/ui_level_element.h"

void UiScrollLevel::Initialize(int deltaLv) {
  Kest_UserData* store = Kest_UserData::Instance();
  Initialize(deltaLv, store ? store->dataUser.mLevel : 0);
}

void UiScrollLevel::Initialize(int deltaLv, int levelIndex) {
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i]) elements[i]->InitData(deltaLv + levelIndex + int(i), this, levelIndex + 1);
}
