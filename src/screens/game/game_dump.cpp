/*
 * Builds a JSON picture of the play scene from the live objects each time it is asked. DumpGame
 * reads the game manager, nests DumpScreen's view of the game screen when there is one, and adds
 * the victory gold while that popup is up. Outside a play scene the whole section is null.
 */
#include "screens/game/game_dump.h"
#include "screens/main/level_replay.h"

#include "board/game_manager.h"
#include "framework/driver_registry.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "screens/game/popup_victory.h"
#include "screens/game/screen_game.h"

namespace {

const char* BoosterName(BoosterItem b) {
  switch (b) {
    case BoosterItem::Back: return "back";
    case BoosterItem::Key: return "key";
    case BoosterItem::Hidden: return "hidden";
    default: return "coming";
  }
}

nlohmann::json DumpScreen(const ScreenGame& scr) {
  // Made an object up front so that a screen without slots dumps an empty object, not null.
  nlohmann::json boosters = nlohmann::json::object();
  for (const ItemHolderElement& slot : scr.items) {
    // Slots are keyed by name, so several that fall into BoosterName's default would share
    // "coming" and the last one would stay. The slot's parts may be null, and a missing part reads
    // as an empty count or false.
    boosters[BoosterName(slot.ropeItem)] = {
        {"count", slot.txtNum ? slot.txtNum->text : ""},
        {"shown", slot.btnFunc && slot.btnFunc->ActiveInHierarchy()},
        {"add", slot.iconAdd && slot.iconAdd->ActiveInHierarchy()},
        {"advert", slot.iconAdd && slot.iconAdd->ChildCount() > 0 && slot.iconAdd->GetChild(0)->ActiveInHierarchy()},
    };
  }
  // Stays null while the stage progress is hidden, which a reader can tell apart from a visible
  // bar with fill 0.
  nlohmann::json stages = nullptr;
  if (scr.holderVisualStages->ActiveSelf())
    stages = {{"fill", scr.fillProgressStage->fillAmount},
              {"stage2", scr.nodeStage2->ActiveSelf()},
              {"stage3", scr.nodeStage3->ActiveSelf()}};
  // These nodes are read without null checks, so the screen must be fully built before a dump. A
  // hidden caption gives an empty string, whatever text the label still holds.
  return {{"caption", scr.txtLevel->ActiveInHierarchy() ? scr.txtLevel->text : ""},
          {"boosters", boosters},
          {"replay", scr.btnReplay->ActiveInHierarchy()},
          {"settings", scr.btnSetting->ActiveInHierarchy()},
          {"stages", stages},
          {"lesson", scr.LessonText()},
          {"hand", (scr.objHandTutLocker->ActiveInHierarchy() || scr.objHandTutHidden->ActiveInHierarchy())}};
}

}  // namespace

nlohmann::json DumpGame() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->playScene) return nullptr;
  // For "banner", hard is tested first and wins if both banners are active; with neither active
  // the value is an empty string.
  nlohmann::json out = {{"mLevel", gm->mLevel},
                        {"mStage", gm->mStage},
                        {"multiLevel", gm->multiLevel},
                        {"mGameState", GameStateName(gm->mGameState)},
                        {"designer", gm->designerLevel},
                        {"replay", LevelReplay::Number()},
                        {"forceTube", gm->mForceTube},
                        {"banner", (gm->objHardUi && gm->objHardUi->ActiveSelf())         ? "hard"
                                   : (gm->objSpecialUi && gm->objSpecialUi->ActiveSelf()) ? "special"
                                                                                           : ""}};
  if (gm->scr) out["screen"] = DumpScreen(*gm->scr);
  if (GM_Menu* menu = GM_Menu::Instance())
    if (auto* victory = menu->GetPopupByName<PopupVictory>(); victory && victory->IsShown())
      out["victoryGold"] = victory->ShownGold();
  return out;
}

void RegisterGameDump() { DriverRegistry::SetDumpSection("game", DumpGame); }
